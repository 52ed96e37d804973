<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>menu_cpu_load_label</source>
        <extracomment>Dashboard card title. English: CPU Load</extracomment>
        <translation>CPU Load</translation>
    </message>
    <message>
        <source>menu_cpu_temp_label</source>
        <extracomment>Dashboard card title. English: CPU Temp</extracomment>
        <translation>CPU Temp</translation>
    </message>
    <message>
        <source>menu_network_label</source>
        <extracomment>Dashboard card title. English: Network</extracomment>
        <translation>Network</translation>
    </message>
    <message>
        <source>menu_ram_label</source>
        <extracomment>Dashboard card title. English: RAM</extracomment>
        <translation>RAM</translation>
    </message>
    <message>
        <source>menu_open_app_label</source>
        <extracomment>Button. English: Open Vantrel</extracomment>
        <translation>Open Vantrel</translation>
    </message>
    <message>
        <source>menu_about_vantrel_label</source>
        <extracomment>Menu entry. English: About Vantrel</extracomment>
        <translation>About Vantrel</translation>
    </message>
    <message>
        <source>menu_provide_feedback_label</source>
        <extracomment>Menu entry. English: Send Feedback</extracomment>
        <translation>Send Feedback</translation>
    </message>
    <message>
        <source>menu_preference_label</source>
        <extracomment>Menu entry. English: Preferences…</extracomment>
        <translation>Preferences…</translation>
    </message>
    <message>
        <source>menu_quit_label</source>
        <extracomment>Menu entry. English: Quit</extracomment>
        <translation>Quit</translation>
    </message>
    <message>
        <source>menu_junk_files_calculate_label</source>
        <extracomment>Progress text, followed by " ...". English: Calculating</extracomment>
        <translation>Calculating</translation>
    </message>
    <message>
        <source>menu_memory_usage_label</source>
        <extracomment>Card caption. English: Memory Usage</extracomment>
        <translation>Memory Usage</translation>
    </message>
    <message>
        <source>menu_clean_label</source>
        <extracomment>Button. English: Clean</extracomment>
        <translation>Clean</translation>
    </message>
    <message>
        <source>menu_junk_files_label</source>
        <extracomment>Card caption. English: Junk Files</extracomment>
        <translation>Junk Files</translation>
    </message>
    <message>
        <source>tips_pop_preference_label</source>
        <extracomment>Tool tip of the preference button. English: Preferences and more</extracomment>
        <translation>Preferences and more</translation>
    </message>
    <message>
        <source>cleaning_title</source>
        <extracomment>Progress text, followed by " ...". English: Cleaning</extracomment>
        <translation>Cleaning</translation>
    </message>
    <message>
        <source>clean_done_title</source>
        <extracomment>Progress text, followed by " ...". English: Cleaned</extracomment>
        <translation>Cleaned</translation>
    </message>
    <message>
        <source>menu_release_storage_label</source>
        <extracomment>Accessible name of the storage card's button. English: Scan for junk files</extracomment>
        <translation>Scan for junk files</translation>
    </message>
    <message>
        <source>menu_release_ram_label</source>
        <extracomment>Accessible name of the RAM card's button. English: Release memory</extracomment>
        <translation>Release memory</translation>
    </message>
    <message>
        <source>menu_clean_junk_files_label</source>
        <extracomment>Accessible name of the junk-files card's clean button. English: Clean junk files</extracomment>
        <translation>Clean junk files</translation>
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
        <translation>Processors and busiest processes</translation>
    </message>
    <message>
        <source>menu_detail_network_title</source>
        <extracomment>Title of the network card's detail popup. English: Network interfaces</extracomment>
        <translation>Network interfaces</translation>
    </message>
    <message>
        <source>menu_detail_storage_title</source>
        <extracomment>Title of the storage card's detail popup. English: Drives</extracomment>
        <translation>Drives</translation>
    </message>
    <message>
        <source>menu_detail_ram_title</source>
        <extracomment>Title of the RAM card's detail popup. English: Largest processes and swap</extracomment>
        <translation>Largest processes and swap</translation>
    </message>
    <message>
        <source>menu_detail_measuring_label</source>
        <extracomment>Detail popup text until the first figures arrive. English: Measuring…</extracomment>
        <translation>Measuring…</translation>
    </message>
    <message>
        <source>menu_detail_no_interface_label</source>
        <extracomment>Network detail popup text when no interface has traffic counted. English: No interface counted</extracomment>
        <translation>No interface counted</translation>
    </message>
    <message>
        <source>menu_detail_free_of_label</source>
        <extracomment>Drive row in the storage detail popup; %1 is the free space, %2 the drive's size. English: %1 free of %2</extracomment>
        <translation>%1 free of %2</translation>
    </message>
    <message>
        <source>menu_detail_swap_label</source>
        <extracomment>RAM detail popup caption, followed by the swap space in use. English: Swap in use</extracomment>
        <translation>Swap in use</translation>
    </message>
    <message>
        <source>menu_detail_accessible_label</source>
        <extracomment>Accessible name of the card detail popup. English: Card details</extracomment>
        <translation>Card details</translation>
    </message>
    <message>
        <source>menu_detail_processor_loads_label</source>
        <extracomment>Accessible name of the per-processor load bars. English: Processor loads</extracomment>
        <translation>Processor loads</translation>
    </message>
    <message>
        <source>menu_low_space_title</source>
        <extracomment>Title of the low-space notification. English: Your disk is almost full</extracomment>
        <translation>Your disk is almost full</translation>
    </message>
    <message>
        <source>menu_low_space_body</source>
        <extracomment>Body of the low-space notification; %1 is the free space, %2 the drive's size. English: %1 free of %2 on the drive that holds your home folder.</extracomment>
        <translation>%1 free of %2 on the drive that holds your home folder.</translation>
    </message>
    <message>
        <source>menu_low_space_clean_label</source>
        <extracomment>Action of the low-space notification. English: Clean junk files</extracomment>
        <translation>Clean junk files</translation>
    </message>
    <message>
        <source>menu_low_space_not_now_label</source>
        <extracomment>Action of the low-space notification that dismisses it. English: Not now</extracomment>
        <translation>Not now</translation>
    </message>
</context>
</TS>
