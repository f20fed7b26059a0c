package com.zanzo.drawing;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

/**
 * Test double of the host activity, under the class path of the build setting. Each host method
 * records its name and arguments and answers what the test has set (false or null otherwise).
 * A record is the method name and its arguments separated by U+001F; takeCalls joins the records
 * with U+001E.
 */
public final class BaseAppActivity {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, Boolean> booleans = new HashMap<>();
    private static final Map<String, String> strings = new HashMap<>();
    private static final List<WeakReference<String>> alertTexts = new ArrayList<>();
    private static String[] storeFront = null;

    private BaseAppActivity() {}

    // ---- controls for the test ----

    public static synchronized void reset() {
        calls.clear();
        booleans.clear();
        strings.clear();
        alertTexts.clear();
        storeFront = null;
    }

    /** What getStoreFrontCodes answers: null (not reported yet) or the array as given. */
    public static synchronized void setStoreFrontAnswer(String[] codes) {
        storeFront = codes;
    }

    public static synchronized void setBooleanAnswer(String method, boolean value) {
        booleans.put(method, value);
    }

    public static synchronized void setStringAnswer(String method, String value) {
        strings.put(method, value);
    }

    public static synchronized String takeCalls() {
        String joined = String.join("\u001e", calls);
        calls.clear();
        return joined;
    }

    /**
     * How many of the alert texts passed so far are still reachable after a full collection: the
     * double keeps only weak references, so a living one is held by a native reference.
     */
    public static synchronized int liveAlertTexts() {
        System.gc();
        int live = 0;
        for (WeakReference<String> text : alertTexts) if (text.get() != null) ++live;
        return live;
    }

    private static synchronized void record(String method, Object... arguments) {
        StringBuilder line = new StringBuilder(method);
        for (Object argument : arguments) line.append('\u001f').append(argument);
        calls.add(line.toString());
    }

    private static synchronized boolean booleanAnswer(String method) {
        return booleans.getOrDefault(method, false);
    }

    private static synchronized String stringAnswer(String method) {
        return strings.get(method);
    }

    // ---- the host methods ----

    public static void setHardwareAccelerated(boolean enabled) { record("setHardwareAccelerated", enabled); }

    public static boolean isInternetAvailable() {
        record("isInternetAvailable");
        return booleanAnswer("isInternetAvailable");
    }

    public static boolean saveImageToGallery(String path) {
        record("saveImageToGallery", path);
        return booleanAnswer("saveImageToGallery");
    }

    public static void showAlert(String text, String button) {
        synchronized (BaseAppActivity.class) {
            alertTexts.add(new WeakReference<>(text));
        }
        record("showAlert", text, button);
    }

    public static void openApplication(String bundleId, String url) { record("openApplication", bundleId, url); }

    public static boolean canOpenApplication(String bundleId) {
        record("canOpenApplication", bundleId);
        return booleanAnswer("canOpenApplication");
    }

    public static String getSystemVersion() {
        record("getSystemVersion");
        return stringAnswer("getSystemVersion");
    }

    public static boolean isDeviceTablet() {
        record("isDeviceTablet");
        return booleanAnswer("isDeviceTablet");
    }

    public static String getCurrentBuildVersion() {
        record("getCurrentBuildVersion");
        return stringAnswer("getCurrentBuildVersion");
    }

    public static String getDeviceModel() {
        record("getDeviceModel");
        return stringAnswer("getDeviceModel");
    }

    public static void showRateMeDialog(String storeLink, String storeName, String title, String explanation,
                                        String rateNow, String rateLater) {
        record("showRateMeDialog", storeLink, storeName, title, explanation, rateNow, rateLater);
    }

    public static void setIdleTimerDisabled(boolean disabled) { record("setIdleTimerDisabled", disabled); }

    public static void setLandscapeOrientation() { record("setLandscapeOrientation"); }

    public static void setPortraitOrientation() { record("setPortraitOrientation"); }

    public static void setMultiTouchEnabled(boolean enabled) { record("setMultiTouchEnabled", enabled); }

    public static String getApplicationVersion() {
        record("getApplicationVersion");
        return stringAnswer("getApplicationVersion");
    }

    public static void manageNotifications() { record("manageNotifications"); }

    public static boolean isAppForeground() {
        record("isAppForeground");
        return booleanAnswer("isAppForeground");
    }

    public static void showLocalNotification(String text, int delaySeconds, int id) {
        record("showLocalNotification", text, delaySeconds, id);
    }

    public static void cancelLocalNotification(int id) { record("cancelLocalNotification", id); }

    public static synchronized String[] getStoreFrontCodes() {
        record("getStoreFrontCodes");
        return storeFront;
    }
}
