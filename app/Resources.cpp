#include "app/Resources.h"

#include <QImageReader>
#include <QPixmap>
#include <QtGlobal>

// Q_INIT_RESOURCE declares its function at the scope it is used in, which must be the global one.
static void registerProgramResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace quillery {

void registerResources()
{
    static const bool registered = (registerProgramResources(), true);
    Q_UNUSED(registered);
}

QPixmap loadPicture(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

} // namespace quillery
