// olmar-icons FOLDER NAME: writes the program's icon as the files of the freedesktop
// hicolor theme below FOLDER: SIZExSIZE/apps/NAME.png for the usual sizes and
// scalable/apps/NAME.svg. Every picture is drawn from the program's own 32 x 32 icon:
// whole multiples keep its pixels sharp, the other sizes are smoothed.
#include "platform/qt_app.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtGui/QImage>

#include <cstdio>
#include <string>

namespace {

constexpr int Sizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QString Hex(QRgb c) { return QString::asprintf("#%02x%02x%02x", qRed(c), qGreen(c), qBlue(c)); }

// One rectangle per run of equal pixels in a row; transparent pixels are left out.
QByteArray Svg(const QImage &icon) {
  QString out = QString::asprintf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
                                  "viewBox=\"0 0 %d %d\" shape-rendering=\"crispEdges\">\n",
                                  icon.width(), icon.height(), icon.width(), icon.height());
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width();) {
      QRgb c = icon.pixel(x, y);
      int end = x + 1;
      while (end < icon.width() && icon.pixel(end, y) == c) ++end;
      if (qAlpha(c) != 0)
        out +=
            QString::asprintf("  <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"", x, y, end - x) +
            Hex(c) + "\"/>\n";
      x = end;
    }
  }
  out += "</svg>\n";
  return out.toUtf8();
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fputs("usage: olmar-icons FOLDER NAME\n", stderr);
    return 2;
  }
  QString folder = QString::fromLocal8Bit(argv[1]);
  QString name = QString::fromLocal8Bit(argv[2]);
  QImage icon = ProgramIconImage();
  if (icon.isNull()) {
    std::fputs("olmar-icons: the program's icon cannot be decoded\n", stderr);
    return 1;
  }
  for (int size : Sizes) {
    bool whole = size % icon.width() == 0;
    QImage picture = icon.scaled(size, size, Qt::IgnoreAspectRatio,
                                 whole ? Qt::FastTransformation : Qt::SmoothTransformation);
    QString dir = folder + QString::asprintf("/%dx%d/apps", size, size);
    if (!QDir().mkpath(dir) || !picture.save(dir + "/" + name + ".png", "PNG")) {
      std::fprintf(stderr, "olmar-icons: cannot write %s\n", qPrintable(dir));
      return 1;
    }
  }
  QString dir = folder + "/scalable/apps";
  QFile svg(dir + "/" + name + ".svg");
  if (!QDir().mkpath(dir) || !svg.open(QIODevice::WriteOnly) || svg.write(Svg(icon)) < 0) {
    std::fprintf(stderr, "olmar-icons: cannot write %s\n", qPrintable(dir));
    return 1;
  }
  return 0;
}
