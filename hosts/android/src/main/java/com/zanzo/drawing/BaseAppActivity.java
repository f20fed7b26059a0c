package com.zanzo.drawing;

import android.app.Activity;
import android.app.AlarmManager;
import android.app.AlertDialog;
import android.app.NotificationChannel;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.ActivityNotFoundException;
import android.content.ContentResolver;
import android.content.ContentValues;
import android.content.Context;
import android.content.Intent;
import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.content.res.Configuration;
import android.net.ConnectivityManager;
import android.net.Network;
import android.net.NetworkCapabilities;
import android.net.Uri;
import android.os.Build;
import android.os.Bundle;
import android.os.Environment;
import android.os.SystemClock;
import android.provider.MediaStore;
import android.provider.Settings;
import android.util.Log;
import android.view.WindowManager;

import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.lang.ref.WeakReference;
import java.text.SimpleDateFormat;
import java.util.Date;
import java.util.Locale;

/**
 * The host activity of the game. The native library calls the public static methods below through
 * JNI, synchronously on its GL thread; their names and signatures are fixed by the bridge
 * (app/host/jni/JniHostBridge.cpp). Work on views is posted to the UI thread, so a call returns at
 * once: an alert's callback in the game runs when the call returns, not when the alert closes.
 */
public class BaseAppActivity extends Activity {
    private static final String TAG = "ZanzoHost";
    static final String REMINDER_CHANNEL = "reminders";
    private static final String STORE_WEB_PAGE = "https://play.google.com/store/apps/details?id=";

    private static volatile WeakReference<BaseAppActivity> current = new WeakReference<>(null);
    private static volatile boolean foreground = false;
    private static volatile boolean multiTouchEnabled = true;
    // {country, currency} of the app store's store front once it has answered; null before.
    private static volatile String[] storeFront = null;

    static {
        System.loadLibrary("zanzodrawing");
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        current = new WeakReference<>(this);
        createReminderChannel(this);
        // The engine's GL view is created and attached here by the Android project.
    }

    @Override
    protected void onResume() {
        super.onResume();
        foreground = true;
    }

    @Override
    protected void onPause() {
        foreground = false;
        super.onPause();
    }

    @Override
    protected void onDestroy() {
        if (current.get() == this) current = new WeakReference<>(null);
        super.onDestroy();
    }

    /** Read by the game view's touch handling: false keeps only the first finger. */
    public static boolean isMultiTouchEnabled() {
        return multiTouchEnabled;
    }

    // ---- called from the native library ----

    public static void setHardwareAccelerated(boolean enabled) {
        if (!enabled) return;   // acceleration cannot be switched off again for a window
        onUiThread(activity -> activity.getWindow().setFlags(WindowManager.LayoutParams.FLAG_HARDWARE_ACCELERATED,
                WindowManager.LayoutParams.FLAG_HARDWARE_ACCELERATED));
    }

    public static boolean isInternetAvailable() {
        Context context = context();
        if (context == null) return false;
        ConnectivityManager connectivity = context.getSystemService(ConnectivityManager.class);
        Network network = connectivity != null ? connectivity.getActiveNetwork() : null;
        NetworkCapabilities capabilities = network != null ? connectivity.getNetworkCapabilities(network) : null;
        return capabilities != null && capabilities.hasCapability(NetworkCapabilities.NET_CAPABILITY_INTERNET)
                && capabilities.hasCapability(NetworkCapabilities.NET_CAPABILITY_VALIDATED);
    }

    /**
     * Copies the PNG into Pictures/Zanzo Drawing through the media store (Android 10+). The entry
     * stays pending, and so hidden, until the copy is complete; a failed copy is removed.
     */
    public static boolean saveImageToGallery(String path) {
        Context context = context();
        File source = new File(path);
        if (context == null || !source.isFile()) return false;
        ContentResolver resolver = context.getContentResolver();
        String name = "Drawing " + new SimpleDateFormat("yyyy-MM-dd HH-mm-ss", Locale.ROOT).format(new Date()) + ".png";
        ContentValues values = new ContentValues();
        values.put(MediaStore.Images.Media.DISPLAY_NAME, name);
        values.put(MediaStore.Images.Media.MIME_TYPE, "image/png");
        values.put(MediaStore.Images.Media.RELATIVE_PATH, Environment.DIRECTORY_PICTURES + "/Zanzo Drawing");
        values.put(MediaStore.Images.Media.IS_PENDING, 1);
        Uri item = resolver.insert(MediaStore.Images.Media.EXTERNAL_CONTENT_URI, values);
        if (item == null) return false;
        try (InputStream in = new FileInputStream(source); OutputStream out = resolver.openOutputStream(item)) {
            if (out == null) throw new IOException("no output stream");
            byte[] buffer = new byte[64 * 1024];
            for (int n; (n = in.read(buffer)) > 0; ) out.write(buffer, 0, n);
        } catch (IOException e) {
            Log.e(TAG, "saveImageToGallery: " + e);
            resolver.delete(item, null, null);
            return false;
        }
        values.clear();
        values.put(MediaStore.Images.Media.IS_PENDING, 0);
        return resolver.update(item, values, null, null) == 1;
    }

    public static void showAlert(String text, String button) {
        onUiThread(activity -> new AlertDialog.Builder(activity).setMessage(text).setPositiveButton(button, null).show());
    }

    /** Starts the installed app, else opens its store page. */
    public static void openApplication(String bundleId, String url) {
        onUiThread(activity -> {
            Intent launch = activity.getPackageManager().getLaunchIntentForPackage(bundleId);
            if (launch != null) {
                activity.startActivity(launch);
            } else {
                openStoreLink(activity, url, bundleId);
            }
        });
    }

    public static boolean canOpenApplication(String bundleId) {
        Context context = context();
        return context != null && context.getPackageManager().getLaunchIntentForPackage(bundleId) != null;
    }

    public static String getSystemVersion() {
        return Build.VERSION.RELEASE;
    }

    public static boolean isDeviceTablet() {
        Context context = context();
        if (context == null) return false;
        Configuration configuration = context.getResources().getConfiguration();
        return configuration.smallestScreenWidthDp >= 600;
    }

    public static String getCurrentBuildVersion() {
        PackageInfo info = packageInfo();
        return info != null ? String.valueOf(info.getLongVersionCode()) : "";
    }

    public static String getDeviceModel() {
        return Build.MANUFACTURER + " " + Build.MODEL;
    }

    public static void showRateMeDialog(String storeLink, String storeName, String title, String explanation,
                                        String rateNow, String rateLater) {
        onUiThread(activity -> new AlertDialog.Builder(activity)
                .setTitle(title)
                .setMessage(explanation)
                .setPositiveButton(rateNow, (dialog, which) -> openStoreLink(activity, storeLink, activity.getPackageName()))
                .setNegativeButton(rateLater, null)
                .show());
    }

    public static void setIdleTimerDisabled(boolean disabled) {
        onUiThread(activity -> {
            if (disabled) {
                activity.getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
            } else {
                activity.getWindow().clearFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON);
            }
        });
    }

    public static void setLandscapeOrientation() {
        onUiThread(activity -> activity.setRequestedOrientation(
                android.content.pm.ActivityInfo.SCREEN_ORIENTATION_SENSOR_LANDSCAPE));
    }

    public static void setPortraitOrientation() {
        onUiThread(activity -> activity.setRequestedOrientation(
                android.content.pm.ActivityInfo.SCREEN_ORIENTATION_SENSOR_PORTRAIT));
    }

    public static void setMultiTouchEnabled(boolean enabled) {
        multiTouchEnabled = enabled;
    }

    public static String getApplicationVersion() {
        PackageInfo info = packageInfo();
        return info != null && info.versionName != null ? info.versionName : "";
    }

    public static void manageNotifications() {
        onUiThread(activity -> activity.startActivity(new Intent(Settings.ACTION_APP_NOTIFICATION_SETTINGS)
                .putExtra(Settings.EXTRA_APP_PACKAGE, activity.getPackageName())));
    }

    public static boolean isAppForeground() {
        return foreground;
    }

    /** Posts `text` after `delaySeconds` through an alarm; the same id replaces a pending one. */
    public static void showLocalNotification(String text, int delaySeconds, int id) {
        Context context = context();
        if (context == null) return;
        AlarmManager alarms = context.getSystemService(AlarmManager.class);
        if (alarms == null) return;
        long at = SystemClock.elapsedRealtime() + Math.max(0, delaySeconds) * 1000L;
        alarms.set(AlarmManager.ELAPSED_REALTIME, at, reminderIntent(context, id, text));
    }

    /**
     * Called by the app's store client (billing) when the store has reported its store front:
     * the country code (ISO 3166) and the currency code (ISO 4217); null for a code it does not
     * know. The native side reads the pair once after launch.
     */
    public static void setStoreFront(String countryCode, String currencyCode) {
        storeFront = new String[] {countryCode == null ? "" : countryCode, currencyCode == null ? "" : currencyCode};
    }

    /** The store-front codes {country, currency}, or null while the store has not reported them. */
    public static String[] getStoreFrontCodes() {
        String[] codes = storeFront;
        return codes == null ? null : codes.clone();
    }

    public static void cancelLocalNotification(int id) {
        Context context = context();
        if (context == null) return;
        AlarmManager alarms = context.getSystemService(AlarmManager.class);
        if (alarms != null) alarms.cancel(reminderIntent(context, id, null));
        NotificationManager notifications = context.getSystemService(NotificationManager.class);
        if (notifications != null) notifications.cancel(id);
    }

    // ---- helpers ----

    private interface ActivityTask {
        void run(BaseAppActivity activity);
    }

    private static BaseAppActivity activity() {
        return current.get();
    }

    private static Context context() {
        BaseAppActivity activity = activity();
        return activity != null ? activity.getApplicationContext() : null;
    }

    private static void onUiThread(ActivityTask task) {
        BaseAppActivity activity = activity();
        if (activity == null) {
            Log.w(TAG, "no activity for a host call");
            return;
        }
        activity.runOnUiThread(() -> {
            if (!activity.isFinishing()) task.run(activity);
        });
    }

    private static PackageInfo packageInfo() {
        Context context = context();
        if (context == null) return null;
        try {
            return context.getPackageManager().getPackageInfo(context.getPackageName(), 0);
        } catch (PackageManager.NameNotFoundException e) {
            return null;
        }
    }

    /** A store link ("market://...") in the store app, or its web page when no store app is installed. */
    private static void openStoreLink(Activity activity, String link, String bundleId) {
        try {
            activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(link)));
        } catch (ActivityNotFoundException e) {
            try {
                activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(STORE_WEB_PAGE + bundleId)));
            } catch (ActivityNotFoundException ignored) {
                Log.w(TAG, "nothing can open " + link);
            }
        }
    }

    private static PendingIntent reminderIntent(Context context, int id, String text) {
        Intent intent = new Intent(context, LocalNotificationReceiver.class)
                .putExtra(LocalNotificationReceiver.EXTRA_ID, id);
        if (text != null) intent.putExtra(LocalNotificationReceiver.EXTRA_TEXT, text);
        return PendingIntent.getBroadcast(context, id, intent,
                PendingIntent.FLAG_UPDATE_CURRENT | PendingIntent.FLAG_IMMUTABLE);
    }

    static void createReminderChannel(Context context) {
        NotificationManager notifications = context.getSystemService(NotificationManager.class);
        if (notifications == null) return;
        notifications.createNotificationChannel(
                new NotificationChannel(REMINDER_CHANNEL, "Reminders", NotificationManager.IMPORTANCE_DEFAULT));
    }
}
