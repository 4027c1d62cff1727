// Writes the desktop's icon theme files at build time:
//   make_icons OUTDIR SIZE...
// gives OUTDIR/hicolor/SIZExSIZE/apps/kordinel.png for each size and the scalable SVG. The 32-pixel
// icon is the program's own grid; every other size is drawn for itself from the shapes.
#include "ProgramIcon.h"
#include "ProgramIconArt.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <cstdlib>

namespace {

bool write(const QString& file, const QImage& picture)
{
    return QDir().mkpath(QFileInfo(file).path()) && picture.save(file, "PNG");
}

bool write(const QString& file, const std::string& text)
{
    QFile out(file);
    return QDir().mkpath(QFileInfo(file).path()) && out.open(QIODevice::WriteOnly) &&
           out.write(text.data(), qint64(text.size())) == qint64(text.size());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: make_icons OUTDIR SIZE...\n", stderr);
        return 2;
    }
    const QString root = QFile::decodeName(argv[1]) + "/hicolor/";
    bool written = write(root + "scalable/apps/kordinel.svg", programIconSvg());
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        const QString name = QString("%1x%1/apps/kordinel.png").arg(size);
        written = write(root + name, size == 32 ? programIcon() : programIconArt(size)) && written;
    }
    if (!written)
        std::fprintf(stderr, "make_icons: cannot write the icons in %s\n", argv[1]);
    return written ? 0 : 1;
}
