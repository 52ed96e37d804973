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
        <source>menu_clean_junk_files_label</source>
        <extracomment>Accessible name of the junk-files card's clean button. English: Clean junk files</extracomment>
        <translation>Pulisci i file inutili</translation>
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
    <message>
        <source>menu_detail_cpu_title</source>
        <extracomment>Title of the CPU card's detail popup. English: Processors and busiest processes</extracomment>
        <translation>Processori e processi più attivi</translation>
    </message>
    <message>
        <source>menu_detail_network_title</source>
        <extracomment>Title of the network card's detail popup. English: Network interfaces</extracomment>
        <translation>Interfacce di rete</translation>
    </message>
    <message>
        <source>menu_detail_storage_title</source>
        <extracomment>Title of the storage card's detail popup. English: Drives</extracomment>
        <translation>Unità</translation>
    </message>
    <message>
        <source>menu_detail_ram_title</source>
        <extracomment>Title of the RAM card's detail popup. English: Largest processes and swap</extracomment>
        <translation>Processi più grandi e swap</translation>
    </message>
    <message>
        <source>menu_detail_measuring_label</source>
        <extracomment>Detail popup text until the first figures arrive. English: Measuring…</extracomment>
        <translation>Misurazione in corso…</translation>
    </message>
    <message>
        <source>menu_detail_no_interface_label</source>
        <extracomment>Network detail popup text when no interface has traffic counted. English: No interface counted</extracomment>
        <translation>Nessuna interfaccia conteggiata</translation>
    </message>
    <message>
        <source>menu_detail_free_of_label</source>
        <extracomment>Drive row in the storage detail popup; %1 is the free space, %2 the drive's size. English: %1 free of %2</extracomment>
        <translation>%1 liberi su %2</translation>
    </message>
    <message>
        <source>menu_detail_swap_label</source>
        <extracomment>RAM detail popup caption, followed by the swap space in use. English: Swap in use</extracomment>
        <translation>Swap in uso</translation>
    </message>
    <message>
        <source>menu_detail_accessible_label</source>
        <extracomment>Accessible name of the card detail popup. English: Card details</extracomment>
        <translation>Dettagli della scheda</translation>
    </message>
    <message>
        <source>menu_detail_processor_loads_label</source>
        <extracomment>Accessible name of the per-processor load bars. English: Processor loads</extracomment>
        <translation>Carico dei processori</translation>
    </message>
    <message>
        <source>menu_low_space_title</source>
        <extracomment>Title of the low-space notification. English: Your disk is almost full</extracomment>
        <translation>Il disco è quasi pieno</translation>
    </message>
    <message>
        <source>menu_low_space_body</source>
        <extracomment>Body of the low-space notification; %1 is the free space, %2 the drive's size. English: %1 free of %2 on the drive that holds your home folder.</extracomment>
        <translation>%1 liberi su %2 nell'unità che contiene la tua cartella Home.</translation>
    </message>
    <message>
        <source>menu_low_space_clean_label</source>
        <extracomment>Action of the low-space notification. English: Clean junk files</extracomment>
        <translation>Pulisci i file inutili</translation>
    </message>
    <message>
        <source>menu_low_space_not_now_label</source>
        <extracomment>Action of the low-space notification that dismisses it. English: Not now</extracomment>
        <translation>Non ora</translation>
    </message>
</context>
</TS>
