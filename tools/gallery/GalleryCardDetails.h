#pragma once
// The card details as the popup lays them out, one beside the other, with
// sample readings: the battery, disk activity, waiting shares and the history
// graphs (with a gap where the agent was not awake).

#include <QWidget>

#include <memory>

namespace gallery {

// The four details inside parent, laid out in a row.
std::unique_ptr<QWidget> makeCardDetailsSheet(QWidget& parent);

} // namespace gallery
