#pragma once

class QPixmap;
class QString;

namespace quillery {

// Registers the pictures and the theme carried in the program. They are
// compiled into a static library, whose registration the linker would drop
// unless something names it; call before loading any ":/" resource.
void registerResources();

// A PNG picture carried in the program. Read as PNG outright: Qt's own guess
// at the format would first load every image-format plugin to ask them.
QPixmap loadPicture(const QString &path);

} // namespace quillery
