package zanzo.test;

/**
 * A host activity that lacks most methods, declares one with another signature, throws from one
 * and answers null from another: what an old or broken host looks like to the bridge.
 */
public final class PartialHostActivity {
    private PartialHostActivity() {}

    public static boolean isInternetAvailable() { return true; }

    /** Another signature than ()Ljava/lang/String; so the bridge must not find it. */
    public static int getSystemVersion() { return 34; }

    public static boolean saveImageToGallery(String path) {
        throw new IllegalStateException("gallery is full: " + path);
    }

    public static String getDeviceModel() { return null; }
}
