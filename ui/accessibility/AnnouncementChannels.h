// Where the window's announcements go besides the notification in the
// accessible tree, on this platform. Each platform's build compiles one
// definition: AnnouncementChannels_windows.cpp raises UI Automation's
// notification event; elsewhere Qt's bridge reports the notification itself.
#pragma once

#include "ui/accessibility/MessageAnnouncer.h"

#include <memory>
#include <vector>

class QWidget;

namespace ui {

std::vector<std::unique_ptr<AnnouncementChannel>> platformAnnouncementChannels(QWidget& window);

} // namespace ui
