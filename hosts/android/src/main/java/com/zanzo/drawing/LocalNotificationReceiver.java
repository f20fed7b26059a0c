package com.zanzo.drawing;

import android.Manifest;
import android.app.Notification;
import android.app.NotificationManager;
import android.app.PendingIntent;
import android.content.BroadcastReceiver;
import android.content.Context;
import android.content.Intent;
import android.content.pm.PackageManager;
import android.os.Build;

/** Posts the local notification that BaseAppActivity.showLocalNotification scheduled. */
public class LocalNotificationReceiver extends BroadcastReceiver {
    static final String EXTRA_ID = "com.zanzo.drawing.notification.id";
    static final String EXTRA_TEXT = "com.zanzo.drawing.notification.text";

    @Override
    public void onReceive(Context context, Intent intent) {
        String text = intent.getStringExtra(EXTRA_TEXT);
        int id = intent.getIntExtra(EXTRA_ID, 0);
        if (text == null || text.isEmpty()) return;
        if (Build.VERSION.SDK_INT >= 33
                && context.checkSelfPermission(Manifest.permission.POST_NOTIFICATIONS) != PackageManager.PERMISSION_GRANTED)
            return;   // the parent turned notifications off

        BaseAppActivity.createReminderChannel(context);
        PendingIntent open = PendingIntent.getActivity(context, id,
                new Intent(context, BaseAppActivity.class).addFlags(Intent.FLAG_ACTIVITY_SINGLE_TOP),
                PendingIntent.FLAG_UPDATE_CURRENT | PendingIntent.FLAG_IMMUTABLE);
        Notification notification = new Notification.Builder(context, BaseAppActivity.REMINDER_CHANNEL)
                .setSmallIcon(context.getApplicationInfo().icon)
                .setContentTitle(context.getApplicationInfo().loadLabel(context.getPackageManager()))
                .setContentText(text)
                .setContentIntent(open)
                .setAutoCancel(true)
                .build();
        NotificationManager notifications = context.getSystemService(NotificationManager.class);
        if (notifications != null) notifications.notify(id, notification);
    }
}
