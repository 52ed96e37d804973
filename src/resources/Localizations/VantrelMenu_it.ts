<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>menu_cpu_load_label</source>
        <extracomment>Dashboard card title. English: CPU Load</extracomment>
        <translation>Carico CPU</translation>
    </message>
    <message>
        <source>menu_cpu_temp_label</source>
        <extracomment>Dashboard card title. English: CPU Temp</extracomment>
        <translation>Temperatura CPU</translation>
    </message>
    <message>
        <source>menu_network_label</source>
        <extracomment>Dashboard card title. English: Network</extracomment>
        <translation>Rete</translation>
    </message>
    <message>
        <source>menu_ram_label</source>
        <extracomment>Dashboard card title. English: RAM</extracomment>
        <translation>RAM</translation>
    </message>
    <message>
        <source>menu_open_app_label</source>
        <extracomment>Button. English: Open Vantrel</extracomment>
        <translation>Apri Vantrel</translation>
    </message>
    <message>
        <source>menu_about_vantrel_label</source>
        <extracomment>Menu entry. English: About Vantrel</extracomment>
        <translation>Informazioni su Vantrel</translation>
    </message>
    <message>
        <source>menu_provide_feedback_label</source>
        <extracomment>Menu entry. English: Send Feedback</extracomment>
        <translation>Invia feedback</translation>
    </message>
    <message>
        <source>menu_preference_label</source>
        <extracomment>Menu entry. English: Preferences…</extracomment>
        <translation>Preferenze…</translation>
    </message>
    <message>
        <source>menu_quit_label</source>
        <extracomment>Menu entry. English: Quit</extracomment>
        <translation>Esci</translation>
    </message>
    <message>
        <source>menu_junk_files_calculate_label</source>
        <extracomment>Progress text, followed by " ...". English: Calculating</extracomment>
        <translation>Calcolo in corso</translation>
    </message>
    <message>
        <source>menu_memory_usage_label</source>
        <extracomment>Card caption. English: Memory Usage</extracomment>
        <translation>Utilizzo memoria</translation>
    </message>
    <message>
        <source>menu_clean_label</source>
        <extracomment>Button. English: Clean</extracomment>
        <translation>Pulisci</translation>
    </message>
    <message>
        <source>menu_junk_files_label</source>
        <extracomment>Card caption. English: Junk Files</extracomment>
        <translation>File inutili</translation>
    </message>
    <message>
        <source>tips_pop_preference_label</source>
        <extracomment>Tool tip of the preference button. English: Preferences and more</extracomment>
        <translation>Preferenze e altro</translation>
    </message>
    <message>
        <source>cleaning_title</source>
        <extracomment>Progress text, followed by " ...". English: Cleaning</extracomment>
        <translation>Pulizia in corso</translation>
    </message>
    <message>
        <source>clean_done_title</source>
        <extracomment>Progress text, followed by " ...". English: Cleaned</extracomment>
        <translation>Pulizia completata</translation>
    </message>
    <message>
        <source>menu_release_storage_label</source>
        <extracomment>Accessible name of the storage card's button. English: Scan for junk files</extracomment>
        <translation>Cerca file spazzatura</translation>
    </message>
    <message>
        <source>menu_release_ram_label</source>
        <extracomment>Accessible name of the RAM card's button. English: Release memory</extracomment>
        <translation>Libera memoria</translation>
    </message>
    <message>
        <source>menu_download_label</source>
        <extracomment>Accessible name of the download rate's icon. English: Download</extracomment>
        <translation>Download</translation>
    </message>
    <message>
        <source>menu_upload_label</source>
        <extracomment>Accessible name of the upload rate's icon. English: Upload</extracomment>
        <translation>Upload</translation>
    </message>
</context>
</TS>
