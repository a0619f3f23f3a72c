// A skin directory written by a test: pictures as bitmaps, skin files as text.
#pragma once

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <string>

namespace durarodi::testing {

class SkinFixture {
public:
    std::string dir() const { return dir_.path().toStdString(); }
    std::string path(const QString& name) const { return dir_.filePath(name).toStdString(); }

    // A picture of one colour.
    void solid(const QString& name, QSize size, QColor colour) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        picture(name, image);
    }
    // A picture whose every pixel tells where it lies: red = x % 256, green = y % 256,
    // blue = x / 256.
    static QImage coordinates(QSize size) {
        QImage image(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixel(x, y, qRgb(x % 256, y % 256, x / 256));
        return image;
    }
    void picture(const QString& name, const QImage& image) {
        QDir(dir_.path()).mkpath(QFileInfo(dir_.filePath(name)).path());
        image.convertToFormat(QImage::Format_RGB888).save(dir_.filePath(name), "BMP");
    }
    void file(const QString& name, const QByteArray& bytes) {
        QDir(dir_.path()).mkpath(QFileInfo(dir_.filePath(name)).path());
        QFile out(dir_.filePath(name));
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
    }
    // "MainSettings" with the four full pictures a.bmp .. d.bmp (written here, `size`, in the
    // colours up/over/down/disable) and `extra` lines after them.
    void panel(const QString& iniName, QSize size, const QString& extra = {}) {
        solid("a.bmp", size, kUp);
        solid("b.bmp", size, kOver);
        solid("c.bmp", size, kDown);
        solid("d.bmp", size, kDisable);
        file(iniName, QStringLiteral("[MainSettings]\nMainWindow_Size=%1,%2\nBackImage_Up=a.bmp\n"
                                     "BackImage_Over=b.bmp\nBackImage_Down=c.bmp\n"
                                     "BackImage_Disable=d.bmp\n")
                              .arg(size.width())
                              .arg(size.height())
                              .toUtf8() +
                          extra.toUtf8());
    }

    static inline const QColor kUp{10, 20, 30};
    static inline const QColor kOver{40, 50, 60};
    static inline const QColor kDown{70, 80, 90};
    static inline const QColor kDisable{100, 110, 120};

private:
    QTemporaryDir dir_;
};

}  // namespace durarodi::testing
