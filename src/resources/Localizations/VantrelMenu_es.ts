<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>menu_cpu_load_label</source>
        <extracomment>Dashboard card title. English: CPU Load</extracomment>
        <translation>Carga de CPU</translation>
    </message>
    <message>
        <source>menu_cpu_temp_label</source>
        <extracomment>Dashboard card title. English: CPU Temp</extracomment>
        <translation>Temp. de CPU</translation>
    </message>
    <message>
        <source>menu_network_label</source>
        <extracomment>Dashboard card title. English: Network</extracomment>
        <translation>Red</translation>
    </message>
    <message>
        <source>menu_ram_label</source>
        <extracomment>Dashboard card title. English: RAM</extracomment>
        <translation>RAM</translation>
    </message>
    <message>
        <source>menu_open_app_label</source>
        <extracomment>Button. English: Open Vantrel</extracomment>
        <translation>Abrir Vantrel</translation>
    </message>
    <message>
        <source>menu_about_vantrel_label</source>
        <extracomment>Menu entry. English: About Vantrel</extracomment>
        <translation>Acerca de Vantrel</translation>
    </message>
    <message>
        <source>menu_provide_feedback_label</source>
        <extracomment>Menu entry. English: Send Feedback</extracomment>
        <translation>Enviar comentarios</translation>
    </message>
    <message>
        <source>menu_preference_label</source>
        <extracomment>Menu entry. English: Preferences…</extracomment>
        <translation>Preferencias…</translation>
    </message>
    <message>
        <source>menu_quit_label</source>
        <extracomment>Menu entry. English: Quit</extracomment>
        <translation>Salir</translation>
    </message>
    <message>
        <source>menu_junk_files_calculate_label</source>
        <extracomment>Progress text, followed by " ...". English: Calculating</extracomment>
        <translation>Calculando</translation>
    </message>
    <message>
        <source>menu_memory_usage_label</source>
        <extracomment>Card caption. English: Memory Usage</extracomment>
        <translation>Uso de memoria</translation>
    </message>
    <message>
        <source>menu_clean_label</source>
        <extracomment>Button. English: Clean</extracomment>
        <translation>Limpiar</translation>
    </message>
    <message>
        <source>menu_junk_files_label</source>
        <extracomment>Card caption. English: Junk Files</extracomment>
        <translation>Archivos basura</translation>
    </message>
    <message>
        <source>tips_pop_preference_label</source>
        <extracomment>Tool tip of the preference button. English: Preferences and more</extracomment>
        <translation>Preferencias y más</translation>
    </message>
    <message>
        <source>cleaning_title</source>
        <extracomment>Progress text, followed by " ...". English: Cleaning</extracomment>
        <translation>Limpiando</translation>
    </message>
    <message>
        <source>clean_done_title</source>
        <extracomment>Progress text, followed by " ...". English: Cleaned</extracomment>
        <translation>Limpieza completada</translation>
    </message>
    <message>
        <source>menu_release_storage_label</source>
        <extracomment>Accessible name of the storage card's button. English: Scan for junk files</extracomment>
        <translation>Buscar archivos basura</translation>
    </message>
    <message>
        <source>menu_release_ram_label</source>
        <extracomment>Accessible name of the RAM card's button. English: Release memory</extracomment>
        <translation>Liberar memoria</translation>
    </message>
    <message>
        <source>menu_download_label</source>
        <extracomment>Accessible name of the download rate's icon. English: Download</extracomment>
        <translation>Descarga</translation>
    </message>
    <message>
        <source>menu_upload_label</source>
        <extracomment>Accessible name of the upload rate's icon. English: Upload</extracomment>
        <translation>Subida</translation>
    </message>
</context>
</TS>
