#include "ui/accessibility/AnnouncementChannels.h"

namespace ui {

std::vector<std::unique_ptr<AnnouncementChannel>> platformAnnouncementChannels(QWidget&)
{
    return {};
}

} // namespace ui
