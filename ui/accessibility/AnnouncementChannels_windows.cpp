#include "ui/accessibility/AnnouncementChannels.h"

#include "ui/accessibility/UiaNotification.h"

namespace ui {

std::vector<std::unique_ptr<AnnouncementChannel>> platformAnnouncementChannels(QWidget& window)
{
    std::vector<std::unique_ptr<AnnouncementChannel>> channels;
    channels.push_back(std::make_unique<UiaAnnouncer>(window));
    return channels;
}

} // namespace ui
