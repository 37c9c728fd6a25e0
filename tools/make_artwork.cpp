// Draws Quillery's four pictures into a folder:
//   quillery_make_artwork <folder>    (QT_QPA_PLATFORM=offscreen works)
// logo.png 32x32, banner-qy.png 600x60, vellmoor.png 640x200, iconOpen.png 24x24.
// The motif is a quill laid over a film frame, in one amber accent that the
// Vellmoor look (Default.theme) shares.
#include <QColor>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

const QColor accent(0xE8, 0xA3, 0x3A); // quill amber, also the theme's highlight
const QColor accentDeep(0xB9, 0x74, 0x1C);
const QColor accentLight(0xF6, 0xC9, 0x7A);
const QColor ink(0x16, 0x18, 0x1B);
const QColor slate(0x24, 0x27, 0x2C);
const QColor cream(0xEC, 0xE8, 0xE1);
const QColor muted(0x8A, 0x8F, 0x98);

const char *fontFamily = "DejaVu Sans";

// Small pictures are drawn four times larger and scaled down, which keeps the
// thin feather lines smooth at 24 and 32 pixels.
constexpr int superSample = 4;

QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QFont font(qreal pixelSize, QFont::Weight weight, qreal letterSpacing = 0)
{
    QFont f(QString::fromLatin1(fontFamily));
    f.setPixelSize(qRound(pixelSize));
    f.setWeight(weight);
    f.setHintingPreference(QFont::PreferNoHinting);
    if (letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return f;
}

// Whether a quill's vane shows the splits between its barbs; too fine for the
// smallest pictures.
enum class Barbs { Omitted, Drawn };

// A quill along +x: the nib at the origin, the feather's tip at x = length.
void drawQuill(QPainter &p, qreal length, const QColor &vane, const QColor &shaft, Barbs barbs)
{
    const qreal L = length;
    QPainterPath feather;
    feather.moveTo(0.30 * L, 0);
    feather.cubicTo(0.46 * L, -0.15 * L, 0.80 * L, -0.17 * L, L, -0.03 * L);
    feather.cubicTo(0.84 * L, 0.06 * L, 0.52 * L, 0.09 * L, 0.30 * L, 0);
    feather.closeSubpath();

    QLinearGradient fill(QPointF(0.3 * L, -0.15 * L), QPointF(L, 0.05 * L));
    fill.setColorAt(0, vane.lighter(118));
    fill.setColorAt(1, vane.darker(112));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(feather);

    if (barbs == Barbs::Drawn) {
        // Short splits cut in from the vane's edge, slanting back to the shaft
        // the way a feather parts, so it does not read as a leaf.
        QPen split(vane.darker(260), 0.014 * L, Qt::SolidLine, Qt::RoundCap);
        p.setPen(split);
        p.drawLine(QPointF(0.56 * L, -0.128 * L), QPointF(0.50 * L, -0.07 * L));
        p.drawLine(QPointF(0.78 * L, -0.118 * L), QPointF(0.73 * L, -0.06 * L));
        p.drawLine(QPointF(0.66 * L, 0.062 * L), QPointF(0.61 * L, 0.03 * L));
    }

    // Shaft, thick at the barrel and thin at the tip.
    QPainterPath stem;
    stem.moveTo(0.06 * L, -0.018 * L);
    stem.lineTo(0.96 * L, -0.018 * L);
    stem.lineTo(0.96 * L, -0.008 * L);
    stem.lineTo(0.06 * L, 0.018 * L);
    stem.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(shaft);
    p.drawPath(stem);

    // Cut nib.
    QPainterPath nib;
    nib.moveTo(0, 0);
    nib.lineTo(0.10 * L, -0.035 * L);
    nib.lineTo(0.10 * L, 0.035 * L);
    nib.closeSubpath();
    p.setBrush(shaft);
    p.drawPath(nib);
}

// A frame of film: a dark rounded plate with sprocket holes top and bottom and
// a lighter picture window in the middle.
void drawFilmFrame(QPainter &p, const QRectF &r, int holesPerRow, const QColor &plate, const QColor &hole,
                   const QColor &window)
{
    const qreal radius = r.height() * 0.08;
    p.setPen(Qt::NoPen);
    p.setBrush(plate);
    p.drawRoundedRect(r, radius, radius);

    const qreal band = r.height() * 0.16;
    const qreal holeH = band * 0.46;
    const qreal pitch = r.width() / holesPerRow;
    const qreal holeW = pitch * 0.48;
    p.setBrush(hole);
    for (int i = 0; i < holesPerRow; ++i) {
        const qreal x = r.left() + pitch * (i + 0.5) - holeW / 2;
        p.drawRoundedRect(QRectF(x, r.top() + (band - holeH) / 2, holeW, holeH), holeH * 0.3, holeH * 0.3);
        p.drawRoundedRect(QRectF(x, r.bottom() - band + (band - holeH) / 2, holeW, holeH), holeH * 0.3,
                          holeH * 0.3);
    }

    const QRectF picture = r.adjusted(r.width() * 0.07, band, -r.width() * 0.07, -band);
    QRadialGradient glow(picture.center(), picture.width() * 0.75);
    glow.setColorAt(0, window.lighter(135));
    glow.setColorAt(1, window);
    p.setBrush(glow);
    p.drawRoundedRect(picture, radius * 0.5, radius * 0.5);
}

// The mark: a quill crossing a film frame, drawn into the square `box`.
void drawMark(QPainter &p, const QRectF &box, int holes, Barbs barbs)
{
    const qreal s = box.width();
    drawFilmFrame(p, QRectF(box.left() + 0.06 * s, box.top() + 0.16 * s, 0.88 * s, 0.68 * s), holes,
                  QColor(0x4A, 0x4F, 0x58), ink, slate);
    p.save();
    p.translate(box.left() + 0.14 * s, box.top() + 0.88 * s);
    p.rotate(-48);
    drawQuill(p, 1.02 * s, accent, cream, barbs);
    p.restore();
}

QImage makeLogo()
{
    const int size = 32;
    QImage big = blankImage(size * superSample, size * superSample);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(superSample, superSample);
        // Black tile so the mark reads on light and dark title bars alike.
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
        p.setPen(QPen(accentDeep, 1.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 5.5, 5.5);
        drawMark(p, QRectF(2, 2, 28, 28), 3, Barbs::Omitted);
    }
    return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage makeBanner()
{
    QImage image = blankImage(600, 60);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Shown on the black job-entry panel: black edges, a faint film strip.
    p.fillRect(image.rect(), Qt::black);
    const QRectF strip(0, 4, 600, 52);
    QLinearGradient base(strip.topLeft(), strip.bottomLeft());
    base.setColorAt(0, QColor(0x1B, 0x1E, 0x22));
    base.setColorAt(1, QColor(0x12, 0x14, 0x17));
    p.setPen(Qt::NoPen);
    p.setBrush(base);
    p.drawRect(strip);

    p.setBrush(QColor(0, 0, 0, 200));
    for (qreal x = 6; x < 600; x += 16) {
        p.drawRoundedRect(QRectF(x, 6.5, 8, 4), 1.2, 1.2);
        p.drawRoundedRect(QRectF(x, 49.5, 8, 4), 1.2, 1.2);
    }
    p.setPen(QPen(accent, 1.0));
    p.drawLine(QPointF(0, 13.5), QPointF(600, 13.5));
    p.setPen(QPen(QColor(accent.red(), accent.green(), accent.blue(), 90), 1.0));
    p.drawLine(QPointF(0, 46.5), QPointF(600, 46.5));

    p.save();
    p.translate(22, 45);
    p.rotate(-38);
    drawQuill(p, 46, accent, cream, Barbs::Drawn);
    p.restore();

    const QFont title = font(26, QFont::Bold, 0.5);
    p.setFont(title);
    p.setPen(cream);
    const qreal baseline = 39;
    p.drawText(QPointF(64, baseline), QStringLiteral("Quillery"));
    const qreal titleEnd = 64 + QFontMetricsF(title).horizontalAdvance(QStringLiteral("Quillery"));

    const QFont tag = font(12, QFont::Normal, 2.2);
    p.setFont(tag);
    p.setPen(muted);
    const QString tagline = QStringLiteral("BATCH RENDER SCRIPTS");
    p.drawText(QPointF(titleEnd + 18, baseline - 1), tagline);

    return image;
}

QImage makeAbout()
{
    QImage image = blankImage(640, 200);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(image.rect(), Qt::black);

    // A soft amber glow behind the mark, so it sits in the black box.
    QRadialGradient glow(QPointF(120, 100), 120);
    glow.setColorAt(0, QColor(accent.red(), accent.green(), accent.blue(), 46));
    glow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, 260, 200), glow);

    drawMark(p, QRectF(40, 20, 160, 160), 4, Barbs::Drawn);

    const QFont name = font(50, QFont::Bold, 1.0);
    p.setFont(name);
    p.setPen(cream);
    p.drawText(QPointF(236, 104), QStringLiteral("Vellmoor"));
    const qreal nameWidth = QFontMetricsF(name).horizontalAdvance(QStringLiteral("Vellmoor"));

    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRect(QRectF(238, 118, nameWidth, 2));

    p.setFont(font(17, QFont::Normal, 7.0));
    p.setPen(accent);
    p.drawText(QPointF(238, 146), QStringLiteral("SOFTWARE"));

    p.setFont(font(13, QFont::Normal, 0.4));
    p.setPen(muted);
    p.drawText(QPointF(238, 172), QStringLiteral("makers of Quillery"));
    return image;
}

QImage makeOpenIcon()
{
    const int size = 24;
    QImage big = blankImage(size * superSample, size * superSample);
    {
        QPainter p(&big);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(superSample, superSample);
        const QPen outline(QColor(0x4A, 0x2E, 0x0A), 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

        // Back of the folder with its tab.
        QPainterPath back;
        back.moveTo(2.5, 19.5);
        back.lineTo(2.5, 5.5);
        back.quadTo(2.5, 4.5, 3.5, 4.5);
        back.lineTo(8.5, 4.5);
        back.lineTo(10.5, 6.5);
        back.lineTo(18.5, 6.5);
        back.quadTo(19.5, 6.5, 19.5, 7.5);
        back.lineTo(19.5, 10);
        back.lineTo(2.5, 19.5);
        p.setPen(outline);
        p.setBrush(accentDeep);
        p.drawPath(back);

        // A sheet of paper peeking out.
        p.setPen(QPen(QColor(0x9A, 0x9A, 0x96), 0.8));
        p.setBrush(cream);
        p.drawRect(QRectF(5.5, 8, 11.5, 8));

        // Front flap, tipped open.
        QPainterPath front;
        front.moveTo(2.5, 19.5);
        front.lineTo(6.2, 11.0);
        front.quadTo(6.6, 10.2, 7.5, 10.2);
        front.lineTo(21.6, 10.2);
        front.quadTo(22.6, 10.2, 22.2, 11.2);
        front.lineTo(18.8, 19.0);
        front.quadTo(18.5, 19.5, 17.8, 19.5);
        front.closeSubpath();
        QLinearGradient flap(QPointF(0, 10), QPointF(0, 19.5));
        flap.setColorAt(0, accentLight);
        flap.setColorAt(1, accent);
        p.setPen(outline);
        p.setBrush(flap);
        p.drawPath(front);
    }
    return big.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool save(const QImage &image, const QDir &dir, const char *name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillery_make_artwork <folder>\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.exists() && !QDir().mkpath(dir.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    bool ok = save(makeLogo(), dir, "logo.png");
    ok = save(makeBanner(), dir, "banner-qy.png") && ok;
    ok = save(makeAbout(), dir, "vellmoor.png") && ok;
    ok = save(makeOpenIcon(), dir, "iconOpen.png") && ok;
    return ok ? 0 : 1;
}
