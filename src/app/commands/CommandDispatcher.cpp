/*
 * Members are built in declaration order, and the destructor waits for global work before any
 * member is torn down.
 */
#include "app/commands/CommandDispatcher.h"

namespace vantrel::cli {

CommandDispatcher::CommandDispatcher() : application_(argumentCount_, arguments_), installed_(dispatcher_) {}

CommandDispatcher::~CommandDispatcher()
{
    dispatcher_.waitForGlobalWork();
}

} // namespace vantrel::cli
