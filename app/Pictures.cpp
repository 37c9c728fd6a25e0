/*
 * Loads a path as a PNG pixmap without format detection; a failed read gives a null pixmap.
 */
#include "app/Pictures.h"

#include <QImageReader>
#include <QPixmap>

namespace quillery {

QPixmap loadPicture(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace quillery
