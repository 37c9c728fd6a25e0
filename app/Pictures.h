#pragma once

class QPixmap;
class QString;

namespace quillery {

// A PNG picture carried in the program. Read as PNG outright: Qt's own guess
// at the format would first load every image-format plugin to ask them.
QPixmap loadPicture(const QString &path);

} // namespace quillery
