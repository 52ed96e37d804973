<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nl_NL" sourcelanguage="en_US">
<context>
    <name>Localizable</name>
    <message>
        <source>menu_cpu_load_label</source>
        <extracomment>Dashboard card title. English: CPU Load</extracomment>
        <translation>CPU-belasting</translation>
    </message>
    <message>
        <source>menu_cpu_temp_label</source>
        <extracomment>Dashboard card title. English: CPU Temp</extracomment>
        <translation>CPU-temperatuur</translation>
    </message>
    <message>
        <source>menu_network_label</source>
        <extracomment>Dashboard card title. English: Network</extracomment>
        <translation>Netwerk</translation>
    </message>
    <message>
        <source>menu_ram_label</source>
        <extracomment>Dashboard card title. English: RAM</extracomment>
        <translation>RAM</translation>
    </message>
    <message>
        <source>menu_open_app_label</source>
        <extracomment>Button. English: Open Vantrel</extracomment>
        <translation>Vantrel openen</translation>
    </message>
    <message>
        <source>menu_about_vantrel_label</source>
        <extracomment>Menu entry. English: About Vantrel</extracomment>
        <translation>Over Vantrel</translation>
    </message>
    <message>
        <source>menu_provide_feedback_label</source>
        <extracomment>Menu entry. English: Send Feedback</extracomment>
        <translation>Feedback geven</translation>
    </message>
    <message>
        <source>menu_preference_label</source>
        <extracomment>Menu entry. English: Preferences…</extracomment>
        <translation>Voorkeuren…</translation>
    </message>
    <message>
        <source>menu_quit_label</source>
        <extracomment>Menu entry. English: Quit</extracomment>
        <translation>Stoppen</translation>
    </message>
    <message>
        <source>menu_junk_files_calculate_label</source>
        <extracomment>Progress text, followed by " ...". English: Calculating</extracomment>
        <translation>Berekenen</translation>
    </message>
    <message>
        <source>menu_memory_usage_label</source>
        <extracomment>Card caption. English: Memory Usage</extracomment>
        <translation>Geheugengebruik</translation>
    </message>
    <message>
        <source>menu_clean_label</source>
        <extracomment>Button. English: Clean</extracomment>
        <translation>Opschonen</translation>
    </message>
    <message>
        <source>menu_junk_files_label</source>
        <extracomment>Card caption. English: Junk Files</extracomment>
        <translation>Ongewenste bestanden</translation>
    </message>
    <message>
        <source>tips_pop_preference_label</source>
        <extracomment>Tool tip of the preference button. English: Preferences and more</extracomment>
        <translation>Voorkeuren en meer</translation>
    </message>
    <message>
        <source>cleaning_title</source>
        <extracomment>Progress text, followed by " ...". English: Cleaning</extracomment>
        <translation>Bezig met opschonen</translation>
    </message>
    <message>
        <source>clean_done_title</source>
        <extracomment>Progress text, followed by " ...". English: Cleaned</extracomment>
        <translation>Opgeschoond</translation>
    </message>
    <message>
        <source>menu_release_storage_label</source>
        <extracomment>Accessible name of the storage card's button. English: Scan for junk files</extracomment>
        <translation>Zoeken naar overbodige bestanden</translation>
    </message>
    <message>
        <source>menu_release_ram_label</source>
        <extracomment>Accessible name of the RAM card's button. English: Release memory</extracomment>
        <translation>Geheugen vrijmaken</translation>
    </message>
    <message>
        <source>menu_clean_junk_files_label</source>
        <extracomment>Accessible name of the junk-files card's clean button. English: Clean junk files</extracomment>
        <translation>Ongewenste bestanden opschonen</translation>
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
        <translation>Processors en drukste processen</translation>
    </message>
    <message>
        <source>menu_detail_network_title</source>
        <extracomment>Title of the network card's detail popup. English: Network interfaces</extracomment>
        <translation>Netwerkinterfaces</translation>
    </message>
    <message>
        <source>menu_detail_storage_title</source>
        <extracomment>Title of the storage card's detail popup. English: Drives</extracomment>
        <translation>Schijven</translation>
    </message>
    <message>
        <source>menu_detail_ram_title</source>
        <extracomment>Title of the RAM card's detail popup. English: Largest processes and swap</extracomment>
        <translation>Grootste processen en swap</translation>
    </message>
    <message>
        <source>menu_detail_measuring_label</source>
        <extracomment>Detail popup text until the first figures arrive. English: Measuring…</extracomment>
        <translation>Bezig met meten…</translation>
    </message>
    <message>
        <source>menu_detail_no_interface_label</source>
        <extracomment>Network detail popup text when no interface has traffic counted. English: No interface counted</extracomment>
        <translation>Geen interface geteld</translation>
    </message>
    <message>
        <source>menu_detail_free_of_label</source>
        <extracomment>Drive row in the storage detail popup; %1 is the free space, %2 the drive's size. English: %1 free of %2</extracomment>
        <translation>%1 vrij van %2</translation>
    </message>
    <message>
        <source>menu_detail_swap_label</source>
        <extracomment>RAM detail popup caption, followed by the swap space in use. English: Swap in use</extracomment>
        <translation>Swap in gebruik</translation>
    </message>
    <message>
        <source>menu_detail_accessible_label</source>
        <extracomment>Accessible name of the card detail popup. English: Card details</extracomment>
        <translation>Kaartdetails</translation>
    </message>
    <message>
        <source>menu_detail_processor_loads_label</source>
        <extracomment>Accessible name of the per-processor load bars. English: Processor loads</extracomment>
        <translation>Processorbelasting</translation>
    </message>
    <message>
        <source>menu_low_space_title</source>
        <extracomment>Title of the low-space notification. English: Your disk is almost full</extracomment>
        <translation>Je schijf is bijna vol</translation>
    </message>
    <message>
        <source>menu_low_space_body</source>
        <extracomment>Body of the low-space notification; %1 is the free space, %2 the drive's size. English: %1 free of %2 on the drive that holds your home folder.</extracomment>
        <translation>%1 vrij van %2 op de schijf met je thuismap.</translation>
    </message>
    <message>
        <source>menu_low_space_clean_label</source>
        <extracomment>Action of the low-space notification. English: Clean junk files</extracomment>
        <translation>Ongewenste bestanden opschonen</translation>
    </message>
    <message>
        <source>menu_low_space_not_now_label</source>
        <extracomment>Action of the low-space notification that dismisses it. English: Not now</extracomment>
        <translation>Niet nu</translation>
    </message>
    <message>
        <source>menu_detail_battery_label</source>
        <extracomment>CPU detail popup and tray tooltip: caption before the battery's charge. English: Battery</extracomment>
        <translation>Accu</translation>
    </message>
    <message>
        <source>menu_detail_ups_label</source>
        <extracomment>Caption before the charge of an uninterruptible power supply, shown where the machine has no battery of its own. English: UPS</extracomment>
        <translation>UPS</translation>
    </message>
    <message>
        <source>menu_detail_battery_charging_label</source>
        <extracomment>Battery state. English: charging</extracomment>
        <translation>wordt opgeladen</translation>
    </message>
    <message>
        <source>menu_detail_battery_discharging_label</source>
        <extracomment>Battery state: the machine runs on the battery. English: discharging</extracomment>
        <translation>wordt ontladen</translation>
    </message>
    <message>
        <source>menu_detail_battery_full_label</source>
        <extracomment>Battery state. English: full</extracomment>
        <translation>vol</translation>
    </message>
    <message>
        <source>menu_detail_battery_not_charging_label</source>
        <extracomment>Battery state: on mains power, but the battery is held where it is. English: plugged in, not charging</extracomment>
        <translation>aangesloten, laadt niet op</translation>
    </message>
    <message>
        <source>menu_detail_battery_unknown_label</source>
        <extracomment>Battery state the battery does not report. English: state unknown</extracomment>
        <translation>status onbekend</translation>
    </message>
    <message>
        <source>menu_detail_battery_to_empty_label</source>
        <extracomment>Time until the battery is empty; %1 is hours and minutes, e.g. 2:05. English: %1 left</extracomment>
        <translation>nog %1</translation>
    </message>
    <message>
        <source>menu_detail_battery_to_full_label</source>
        <extracomment>Time until the battery is full; %1 is hours and minutes, e.g. 1:10. English: full in %1</extracomment>
        <translation>vol over %1</translation>
    </message>
    <message>
        <source>menu_detail_battery_health_label</source>
        <extracomment>Battery health: full capacity against the capacity when new; %1 is a percent, e.g. 92%. English: health %1</extracomment>
        <translation>conditie %1</translation>
    </message>
    <message>
        <source>menu_detail_disk_activity_label</source>
        <extracomment>Storage detail popup row: a disk's transfer rates; %1 is the disk's name (nvme0n1), %2 and %3 rates such as 1.5 MB/s. English: %1  read %2  write %3</extracomment>
        <translation>%1  lezen %2  schrijven %3</translation>
    </message>
    <message>
        <source>menu_detail_pressure_label</source>
        <extracomment>Detail popup row: how long tasks had to wait for a resource; %1 is the resource (CPU, memory, disk), %2 and %3 whole percents (3, or &lt;1). English: %1: tasks waited %2 % of the last 10 s, %3 % of the last 60 s</extracomment>
        <translation>%1: taken wachtten %2 % van de laatste 10 s, %3 % van de laatste 60 s</translation>
    </message>
    <message>
        <source>menu_detail_pressure_cpu_label</source>
        <extracomment>The resource tasks waited for: the processor. English: CPU</extracomment>
        <translation>CPU</translation>
    </message>
    <message>
        <source>menu_detail_pressure_memory_label</source>
        <extracomment>The resource tasks waited for: memory. English: Memory</extracomment>
        <translation>Geheugen</translation>
    </message>
    <message>
        <source>menu_detail_pressure_io_label</source>
        <extracomment>The resource tasks waited for: the disks. English: Disk</extracomment>
        <translation>Schijf</translation>
    </message>
    <message>
        <source>menu_detail_history_label</source>
        <extracomment>Accessible name of the history graph in the card detail popup. English: Last 10 minutes</extracomment>
        <translation>Laatste 10 minuten</translation>
    </message>
    <message>
        <source>menu_detail_history_cpu_label</source>
        <extracomment>History graph: the line of the CPU load. English: CPU load</extracomment>
        <translation>CPU-belasting</translation>
    </message>
    <message>
        <source>menu_detail_history_download_label</source>
        <extracomment>History graph: the line of the download rate. English: Download</extracomment>
        <translation>Download</translation>
    </message>
    <message>
        <source>menu_detail_history_upload_label</source>
        <extracomment>History graph: the line of the upload rate. English: Upload</extracomment>
        <translation>Upload</translation>
    </message>
    <message>
        <source>menu_detail_history_memory_label</source>
        <extracomment>History graph: the line of the memory in use. English: Used memory</extracomment>
        <translation>Gebruikt geheugen</translation>
    </message>
    <message>
        <source>menu_detail_history_no_data_label</source>
        <extracomment>History graph: shown where nothing was recorded. English: No data</extracomment>
        <translation>Geen gegevens</translation>
    </message>
    <message>
        <source>menu_detail_history_start_label</source>
        <extracomment>History graph: label of the time axis' left end. English: 10 min ago</extracomment>
        <translation>10 min geleden</translation>
    </message>
    <message>
        <source>menu_detail_history_now_label</source>
        <extracomment>History graph: label of the time axis' right end. English: now</extracomment>
        <translation>nu</translation>
    </message>
    <message>
        <source>menu_detail_history_summary_label</source>
        <extracomment>History graph's description for assistive technology; %1 is the figure (CPU load), %2 its latest value, %3 its highest. English: %1: now %2, highest %3</extracomment>
        <translation>%1: nu %2, hoogste %3</translation>
    </message>
    <message>
        <source>menu_detail_history_gap_label</source>
        <extracomment>History graph's description: how much of the 10 minutes has no data; %1 is a number of minutes. English: no data for %1 min</extracomment>
        <translation>geen gegevens gedurende %1 min</translation>
    </message>
    <message>
        <source>menu_detail_no_sensor_label</source>
        <extracomment>CPU card's temperature figure and the CPU detail's temperatures row where the machine publishes no temperature sensor. English: No sensor</extracomment>
        <translation>Geen sensor</translation>
    </message>
    <message>
        <source>menu_detail_temperatures_label</source>
        <extracomment>CPU detail popup caption above the temperature rows. English: Temperatures</extracomment>
        <translation>Temperaturen</translation>
    </message>
    <message>
        <source>menu_detail_fans_label</source>
        <extracomment>CPU detail popup caption above the fan rows. English: Fans</extracomment>
        <translation>Ventilatoren</translation>
    </message>
    <message>
        <source>menu_detail_fan_speed_label</source>
        <extracomment>A fan's speed in revolutions per minute; %1 is a whole number. English: %1 RPM</extracomment>
        <translation>%1 tpm</translation>
    </message>
    <message>
        <source>menu_detail_drive_temperature_label</source>
        <extracomment>Storage detail popup row: a disk's temperature; %1 is the disk's name (nvme0n1), %2 a temperature such as 38°C. English: %1  temperature %2</extracomment>
        <translation>%1  temperatuur %2</translation>
    </message>
    <message>
        <source>menu_detail_disk_processes_label</source>
        <extracomment>Storage detail popup caption above the processes reading and writing most. English: Busiest on disk</extracomment>
        <translation>Drukst op de schijf</translation>
    </message>
    <message>
        <source>menu_detail_peripherals_label</source>
        <extracomment>Caption above the batteries of mice, keyboards and headsets. English: Devices</extracomment>
        <translation>Apparaten</translation>
    </message>
    <message>
        <source>menu_detail_level_full_label</source>
        <extracomment>A peripheral's battery level where it gives no percentage. English: full</extracomment>
        <translation>vol</translation>
    </message>
    <message>
        <source>menu_detail_level_high_label</source>
        <extracomment>A peripheral's battery level where it gives no percentage. English: high</extracomment>
        <translation>hoog</translation>
    </message>
    <message>
        <source>menu_detail_level_normal_label</source>
        <extracomment>A peripheral's battery level where it gives no percentage. English: normal</extracomment>
        <translation>normaal</translation>
    </message>
    <message>
        <source>menu_detail_level_low_label</source>
        <extracomment>A peripheral's battery level where it gives no percentage. English: low</extracomment>
        <translation>laag</translation>
    </message>
    <message>
        <source>menu_detail_level_critical_label</source>
        <extracomment>A peripheral's battery level where it gives no percentage. English: critical</extracomment>
        <translation>kritiek</translation>
    </message>
    <message>
        <source>menu_detail_level_unknown_label</source>
        <extracomment>A peripheral's battery level where it gives none. English: unknown</extracomment>
        <translation>onbekend</translation>
    </message>
    <message>
        <source>menu_alert_battery_low_title</source>
        <extracomment>Title of the battery alert. English: Battery low</extracomment>
        <translation>Batterij bijna leeg</translation>
    </message>
    <message>
        <source>menu_alert_battery_low_body</source>
        <extracomment>Body of the battery alert; %1 is the charge, such as 9%. English: The battery is at %1. Connect the charger soon.</extracomment>
        <translation>De batterij staat op %1. Sluit binnenkort de lader aan.</translation>
    </message>
    <message>
        <source>menu_alert_cpu_hot_title</source>
        <extracomment>Title of the processor temperature alert. English: Processor is hot</extracomment>
        <translation>Processor is heet</translation>
    </message>
    <message>
        <source>menu_alert_cpu_hot_body</source>
        <extracomment>Body of the processor temperature alert; %1 is a temperature such as 92°C. English: The processor has been at %1 for a while.</extracomment>
        <translation>De processor staat al een tijdje op %1.</translation>
    </message>
    <message>
        <source>menu_alert_memory_title</source>
        <extracomment>Title of the memory pressure alert. English: Memory is running short</extracomment>
        <translation>Geheugen raakt op</translation>
    </message>
    <message>
        <source>menu_alert_memory_body</source>
        <extracomment>Body of the memory pressure alert; %1 is a share such as 25%. English: Programs waited for memory %1 of the last minute.</extracomment>
        <translation>Programma's wachtten %1 van de laatste minuut op geheugen.</translation>
    </message>
    <message>
        <source>menu_alert_storage_title</source>
        <extracomment>Title of the storage alert. English: Storage nearly full</extracomment>
        <translation>Opslag bijna vol</translation>
    </message>
    <message>
        <source>menu_alert_storage_body</source>
        <extracomment>Body of the storage alert; %1 is the used share such as 95%. English: %1 of the drive that holds your home folder is in use.</extracomment>
        <translation>%1 van de schijf met uw persoonlijke map is in gebruik.</translation>
    </message>
    <message>
        <source>menu_detail_cores_range_label</source>
        <extracomment>CPU detail popup row in place of one row per core on a machine with many; %1 is how many cores, %2 and %3 the lowest and highest temperature such as 45°C. English: %1 cores  %2 to %3</extracomment>
        <translation>%1 kernen  %2 tot %3</translation>
    </message>
</context>
</TS>
