<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>menu_cpu_load_label</source>
        <extracomment>Dashboard card title. English: CPU Load</extracomment>
        <translation>حمل المعالج</translation>
    </message>
    <message>
        <source>menu_cpu_temp_label</source>
        <extracomment>Dashboard card title. English: CPU Temp</extracomment>
        <translation>حرارة المعالج</translation>
    </message>
    <message>
        <source>menu_network_label</source>
        <extracomment>Dashboard card title. English: Network</extracomment>
        <translation>الشبكة</translation>
    </message>
    <message>
        <source>menu_ram_label</source>
        <extracomment>Dashboard card title. English: RAM</extracomment>
        <translation>الذاكرة</translation>
    </message>
    <message>
        <source>menu_open_app_label</source>
        <extracomment>Button. English: Open Vantrel</extracomment>
        <translation>فتح Vantrel</translation>
    </message>
    <message>
        <source>menu_about_vantrel_label</source>
        <extracomment>Menu entry. English: About Vantrel</extracomment>
        <translation>حول Vantrel</translation>
    </message>
    <message>
        <source>menu_provide_feedback_label</source>
        <extracomment>Menu entry. English: Send Feedback</extracomment>
        <translation>إرسال ملاحظات</translation>
    </message>
    <message>
        <source>menu_preference_label</source>
        <extracomment>Menu entry. English: Preferences…</extracomment>
        <translation>التفضيلات…</translation>
    </message>
    <message>
        <source>menu_quit_label</source>
        <extracomment>Menu entry. English: Quit</extracomment>
        <translation>إنهاء</translation>
    </message>
    <message>
        <source>menu_junk_files_calculate_label</source>
        <extracomment>Progress text, followed by " ...". English: Calculating</extracomment>
        <translation>جارٍ الحساب</translation>
    </message>
    <message>
        <source>menu_memory_usage_label</source>
        <extracomment>Card caption. English: Memory Usage</extracomment>
        <translation>استخدام الذاكرة</translation>
    </message>
    <message>
        <source>menu_clean_label</source>
        <extracomment>Button. English: Clean</extracomment>
        <translation>تنظيف</translation>
    </message>
    <message>
        <source>menu_junk_files_label</source>
        <extracomment>Card caption. English: Junk Files</extracomment>
        <translation>الملفات غير المرغوب فيها</translation>
    </message>
    <message>
        <source>tips_pop_preference_label</source>
        <extracomment>Tool tip of the preference button. English: Preferences and more</extracomment>
        <translation>التفضيلات والمزيد</translation>
    </message>
    <message>
        <source>cleaning_title</source>
        <extracomment>Progress text, followed by " ...". English: Cleaning</extracomment>
        <translation>جارٍ التنظيف</translation>
    </message>
    <message>
        <source>clean_done_title</source>
        <extracomment>Progress text, followed by " ...". English: Cleaned</extracomment>
        <translation>اكتمل التنظيف</translation>
    </message>
    <message>
        <source>menu_release_storage_label</source>
        <extracomment>Accessible name of the storage card's button. English: Scan for junk files</extracomment>
        <translation>البحث عن الملفات غير الضرورية</translation>
    </message>
    <message>
        <source>menu_release_ram_label</source>
        <extracomment>Accessible name of the RAM card's button. English: Release memory</extracomment>
        <translation>تحرير الذاكرة</translation>
    </message>
    <message>
        <source>menu_download_label</source>
        <extracomment>Accessible name of the download rate's icon. English: Download</extracomment>
        <translation>التنزيل</translation>
    </message>
    <message>
        <source>menu_upload_label</source>
        <extracomment>Accessible name of the upload rate's icon. English: Upload</extracomment>
        <translation>الرفع</translation>
    </message>
</context>
</TS>
