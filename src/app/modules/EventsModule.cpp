// The events module's entry: what posts usage events, and so alone loads the
// network library: the report-event command and the desktop agent's courier.

#include "app/ReportEventCommand.h"
#include "app/UsageEventCourier.h"
#include "app/modules/ModuleEntries.h"

extern "C" __attribute__((visibility("default"))) const vantrel::modules::EventsModule* vantrel_events_module()
{
    static const vantrel::modules::EventsModule table{.reportEvent = vantrel::cli::reportEvent,
                                                      .postUsageEvents = vantrel::postCourierUsageEvents};
    return &table;
}
