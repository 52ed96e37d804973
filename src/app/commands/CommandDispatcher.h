#pragma once
// What a headless command needs to call into code that works on the global
// queue: a Qt core application and the product's dispatcher, installed for as
// long as the object lives. The command then waits for its completion itself.

#include "oslinux/dispatch/QtDispatcher.h"

#include <QCoreApplication>

namespace vantrel::cli {

class CommandDispatcher {
public:
    CommandDispatcher();
    ~CommandDispatcher();
    CommandDispatcher(const CommandDispatcher&) = delete;
    CommandDispatcher& operator=(const CommandDispatcher&) = delete;

private:
    int argumentCount_ = 1;
    char name_[12] = "vantrelmenu";
    char* arguments_[2] = {name_, nullptr};
    QCoreApplication application_;
    dispatch::QtDispatcher dispatcher_;
    dispatch::ScopedDispatcher installed_;
};

} // namespace vantrel::cli
