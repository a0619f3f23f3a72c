// Renders the program's shipped skins: the pictures (Windows bitmaps) and the five skin files of
// the default skin (the program's own look) or of the dark skin, into a directory.
//   durarodi-skingen OUTPUT_DIR default|dark
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QStyle>
#include <QTextStream>
#include <cstdio>

#include "widgets/PanelTheme.h"
#include "widgets/ProgramIcon.h"

namespace {

using durarodi::programIcon;

// Everything that differs between the skins.
struct Theme {
    // Gradient ends for the title bar and the property strip (gradientBar); barEdge draws the
    // title bar's bottom line and the strip's border, and caption colours the title text and the
    // drawn window glyphs.
    QColor barTop, barBottom, barEdge, caption;  // title bar and property strip
    QColor frame, frameText;                     // left, right and bottom bars
    QColor buttonText, hoverFill, hoverEdge, downFill;
    // Fill for the close window button in both Over and Down, with darker(115) as its edge; both
    // skins set it explicitly.
    QColor closeHover{0xe0, 0x43, 0x43};
    // slotTop and slotHeight give the y and height of each command button's rectangle in placeOf.
    int titleHeight, slotTop, slotHeight;  // the bar is 1000 wide
    int sideWidth, bottomHeight;           // left and right bars are 600 high
    // When set, paintButton strokes the window buttons' glyphs and returns before any style icon
    // is drawn; in Disable the stroke uses hoverEdge instead of caption.
    bool drawnGlyphs;  // window buttons drawn as light strokes instead of the style's icons
    // When set, propertyStrip saves CloseStrip.bmp and adds the ButtonImage key and one
    // Close_<state>Position key per state.
    bool closeStrip;   // property close cut from a ButtonImage strip
};

// The default skin takes its bar and frame colours from PanelTheme and draws the window buttons
// with the style's icons.
const Theme kDefault{.barTop = durarodi::PanelTheme::barTop(),
                     .barBottom = durarodi::PanelTheme::barBottom(),
                     .barEdge = durarodi::PanelTheme::barEdge(),
                     .caption = durarodi::PanelTheme::captionText(),
                     .frame = durarodi::PanelTheme::frame(),
                     .frameText = durarodi::PanelTheme::frameText(),
                     .buttonText = QColor(0x1b, 0x33, 0x57),
                     .hoverFill = QColor(255, 255, 255, 170),
                     .hoverEdge = QColor(0x8c, 0xa9, 0xd1),
                     .downFill = QColor(0xbc, 0xd2, 0xee),
                     .closeHover = QColor(0xe0, 0x43, 0x43),
                     .titleHeight = 72,
                     .slotTop = 6,
                     .slotHeight = 62,
                     .sideWidth = 6,
                     .bottomHeight = 26,
                     .drawnGlyphs = false,
                     .closeStrip = false};
// The dark skin's colours are all literal, and it turns on both drawn glyphs and the close strip.
const Theme kDark{.barTop = QColor(0x3a, 0x3f, 0x48),
                  .barBottom = QColor(0x22, 0x25, 0x2b),
                  .barEdge = QColor(0x4c, 0x53, 0x5f),
                  .caption = QColor(0xe8, 0xec, 0xf2),
                  .frame = QColor(0x17, 0x19, 0x1d),
                  .frameText = QColor(0xc9, 0xd1, 0xdc),
                  .buttonText = QColor(0xe8, 0xec, 0xf2),
                  .hoverFill = QColor(255, 255, 255, 40),
                  .hoverEdge = QColor(0x6b, 0x7d, 0x96),
                  .downFill = QColor(0x2f, 0x6f, 0xb5),
                  .closeHover = QColor(0xd2, 0x3c, 0x3c),
                  .titleHeight = 64,
                  .slotTop = 3,
                  .slotHeight = 58,
                  .sideWidth = 4,
                  .bottomHeight = 24,
                  .drawnGlyphs = true,
                  .closeStrip = true};

// Width of the title bar and the bottom bar; window buttons are placed leftward from this edge.
constexpr int kBarWidth = 1000;
constexpr int kSideHeight = 600;
// Command slot n starts at x 200 + 70·n; slot 8, for instance, covers x 760 to 826.
constexpr int kFirstSlotX = 200;
constexpr int kSlotWidth = 70;
constexpr int kWindowButtonWidth = 34;
constexpr int kWindowButtonHeight = 24;
// The close button sits 4 px from the strip's right edge: 236 + 20 = 256 of 260.
const QSize kStrip(260, 26);
const QRect kStripClose(236, 3, 20, 20);
// The index into this array is the state number paintButton gets: 1 and 2 get a frame and fill, 3
// draws the disabled look.
const char* kStates[] = {"Up", "Over", "Down", "Disable"};

struct Button {
    const char* name;
    const char* caption;
    QStyle::StandardPixmap icon;
    // Slot -1 lands at x 1000 − 34 = 966 and -3 at 898; StartRealRecord and StopRealRecord share
    // slot 1, so they get the same position.
    int slot;  // -1..-3: the window buttons from the right edge; each shown/hidden pair shares one
};

// The order here is the order of the [MainButtons] keys and of the pictures written.
const Button kButtons[] = {
    {"Close", "关闭", QStyle::SP_TitleBarCloseButton, -1},
    {"Minimize", "最小化", QStyle::SP_TitleBarMinButton, -3},
    {"Maximize", "最大化", QStyle::SP_TitleBarMaxButton, -2},
    {"FileHandle", "打开", QStyle::SP_DialogOpenButton, 0},
    {"StartRealRecord", "开始实时", QStyle::SP_MediaPlay, 1},
    {"StopRealRecord", "停止实时", QStyle::SP_MediaStop, 1},
    {"HisdataDownload", "下载", QStyle::SP_ArrowDown, 2},
    {"DeviceConnect", "联机", QStyle::SP_BrowserReload, 3},
    {"DeviceReset", "窗口", QStyle::SP_FileDialogListView, 4},
    {"DeviceStartRecord", "开始记录", QStyle::SP_DialogYesButton, 5},
    {"DeviceStopRecord", "停止记录", QStyle::SP_BrowserStop, 5},
    {"ParameterConfig", "设置", QStyle::SP_FileDialogDetailedView, 6},
    {"SystemInfo", "信息", QStyle::SP_MessageBoxInformation, 7},
    {"AlarmSMS", "报警号码", QStyle::SP_MessageBoxWarning, 8},
};

QRect placeOf(const Button& b, const Theme& t) {
    if (b.slot < 0)
        return {kBarWidth + b.slot * kWindowButtonWidth, 0, kWindowButtonWidth,
                kWindowButtonHeight};
    // Command buttons are 4 px narrower than their slot, leaving a gap to the next one.
    return {kFirstSlotX + b.slot * kSlotWidth, t.slotTop, kSlotWidth - 4, t.slotHeight};
}

// Writes left, top, right and bottom with right and bottom exclusive (QRect::right() is left +
// width − 1); kStripClose becomes "236,3,256,23".
QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2,%3,%4")
        .arg(r.left())
        .arg(r.top())
        .arg(r.right() + 1)
        .arg(r.bottom() + 1);
}

// Alpha is dropped, so only the opaque colours are given to it.
QString colourText(const QColor& c) {
    return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Cleared by any failed save or writeIni; the later files are still attempted, and main then
// returns 1.
bool ok = true;

// The parent directory is created first; the image is flattened to 24-bit RGB before being written
// as BMP.
void save(const QImage& image, const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    if (!image.convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
        std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
        ok = false;
    }
}

void writeIni(const QString& path, const QString& text) {
    QFile file(path);
    // The text goes out as UTF-8, including the captions; an open or write failure counts as a
    // failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0) {
        std::fprintf(stderr, "skingen: cannot write %s\n", qPrintable(path));
        ok = false;
    }
}

QImage gradientBar(QSize size, const Theme& t) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    // Vertical gradient from barTop at y 0 to barBottom at the bottom; the fill covers the whole
    // image, so the fresh pixels never show.
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, t.barTop);
    shade.setColorAt(1, t.barBottom);
    p.fillRect(image.rect(), shade);
    return image;
}

// One button in one state over the bar's background, without its caption (the skin file's
// "%s_Text" draws that).
void paintButton(QPainter& p, const Button& b, const QRect& at, int state, const Theme& t) {
    const bool window = b.slot < 0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Insetting by half a pixel keeps the 1 px pen on pixel centres inside the rectangle.
    const QRectF frame = QRectF(at).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = window ? 0 : 4;
    // Up and Disable leave the bar's background as it is.
    if (state == 1 || state == 2) {
        const bool close = window && b.slot == -1;
        p.setPen(close ? t.closeHover.darker(115) : t.hoverEdge);
        // The close window button fills with closeHover in both states; every other button uses
        // hoverFill for Over and downFill for Down.
        p.setBrush(close ? t.closeHover : state == 1 ? t.hoverFill : t.downFill);
        p.drawRoundedRect(frame, radius, radius);
    }
    if (window && t.drawnGlyphs) {
        // Light strokes: close as a cross, minimise as a bar, maximise as a box.
        QPen pen(state == 3 ? t.hoverEdge : t.caption, 1.5);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // A 9×9 box centred in the button holds each glyph.
        const QRectF g(at.center().x() - 4.5, at.center().y() - 4.5, 9, 9);
        if (b.slot == -1) {
            p.drawLine(g.topLeft(), g.bottomRight());
            p.drawLine(g.topRight(), g.bottomLeft());
        } else if (b.slot == -3) {
            p.drawLine(QPointF(g.left(), g.bottom()), g.bottomRight());
        } else {
            p.drawRect(g);
        }
        // The painter is restored before the early return so that save and restore stay paired.
        p.restore();
        return;
    }
    // Command icons are 30 px and sit 6 px below the slot's top, leaving room beneath them for the
    // caption the skin file draws.
    const int side = window ? 14 : 30;
    const QIcon icon = QApplication::style()->standardIcon(b.icon);
    const QPixmap picture =
        icon.pixmap(QSize(side, side), state == 3 ? QIcon::Disabled : QIcon::Normal);
    const int y = window ? at.top() + (at.height() - side) / 2 : at.top() + 6;
    p.drawPixmap(at.left() + (at.width() - side) / 2, y, side, side, picture);
    p.restore();
}

void titleBar(const QString& dir, const Theme& t) {
    const QSize size(kBarWidth, t.titleHeight);
    QImage back = gradientBar(size, t);
    {
        QPainter p(&back);
        p.setPen(t.barEdge);
        p.drawLine(0, size.height() - 1, size.width(), size.height() - 1);
        // Icon side is the bar height less 16, capped at 40; both skins' heights give 40.
        const int icon = std::min(40, size.height() - 16);
        p.drawPixmap(12, (size.height() - icon) / 2, programIcon().pixmap(icon, icon));
        QFont font;
        font.setPixelSize(15);
        font.setBold(true);
        p.setFont(font);
        p.setPen(t.caption);
        // The title text is confined to x 60 up to 4 px before the first command slot, wrapping if
        // it is too wide.
        p.drawText(QRect(60, 0, kFirstSlotX - 64, size.height()),
                   Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                   QStringLiteral("Varnel 1-记录仪"));
    }
    save(back, dir + "/Title/Background.bmp");

    QString ini;
    QTextStream out(&ini);
    out << "; The command bar: background, full pictures per state and the fourteen buttons.\n"
        << "[MainSettings]\nMainWindow_Size=" << size.width() << "," << size.height() << "\n";
    // These name the four full pictures, which are saved only after every button has been drawn
    // onto them.
    for (int s = 0; s < 4; ++s)
        out << "BackImage_" << kStates[s] << "=Title\\" << kStates[s] << ".bmp\n";
    out << "Background=Title\\Background.bmp\n\n[MainButtons]\n";
    // One full picture per state; each button's picture for that state is composited onto it at
    // the button's place.
    QImage full[4] = {back.copy(), back.copy(), back.copy(), back.copy()};
    for (const Button& b : kButtons) {
        const QRect at = placeOf(b, t);
        out << b.name << "_IsVisible=1\n" << b.name << "_Position=" << rectText(at) << "\n";
        for (int s = 0; s < 4; ++s) {
            // Each state picture is cut from the background at the button's place, so its edges
            // match the bar around it.
            QImage picture = back.copy(at);
            QPainter p(&picture);
            paintButton(p, b, picture.rect(), s, t);
            p.end();
            const QString file = QStringLiteral("%1_%2.bmp").arg(b.name, kStates[s]);
            save(picture, dir + "/Title/" + file);
            out << b.name << "_" << kStates[s] << "=Title\\" << file << "\n";
            // The temporary painter ends at the end of this statement, which finishes the drawing
            // before the next state.
            QPainter(&full[s]).drawImage(at.topLeft(), picture);
        }
        // Only command buttons get caption and colour keys; window buttons get only a tip.
        if (b.slot >= 0) {
            out << b.name << "_Text=" << b.caption << "\n";
            out << b.name << "_TextColor=" << colourText(t.buttonText) << "\n";
        }
        out << b.name << "_TipText=" << b.caption << "\n";
    }
    for (int s = 0; s < 4; ++s)
        save(full[s], dir + "/Title/" + kStates[s] + ".bmp");
    writeIni(dir + "/TitleBar_config.ini", ini);
}

// A bar of one colour; all four full pictures are the same file.
void plainBar(const QString& dir, const QString& name, QSize size, const Theme& t,
              const QString& extra) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(t.frame);
    save(image, dir + "/" + name + "/Back.bmp");
    QString ini = QStringLiteral("[MainSettings]\nMainWindow_Size=%1,%2\n")
                      .arg(size.width())
                      .arg(size.height());
    for (const char* state : kStates)
        ini += QStringLiteral("BackImage_%1=%2\\Back.bmp\n").arg(state, name);
    // Bottom gives Bottom_config.ini and the others <name>Bar_config.ini; all four BackImage keys
    // point at the same Back.bmp.
    writeIni(
        dir + "/" + (name == "Bottom" ? QStringLiteral("Bottom") : name + "Bar") + "_config.ini",
        ini + extra);
}

void bottomBar(const QString& dir, const Theme& t) {
    const int h = t.bottomHeight;
    // The info boxes are 18 px high and centred vertically: top 4 for a 26 px bar, 3 for 24 px.
    const int top = (h - 18) / 2;
    const QString text = colourText(t.frameText);
    QString extra;
    QTextStream out(&extra);
    // System info spans x 10 to 210, time info x 770 to 990, and the expand point is the 16×16
    // bottom-right corner.
    out << "\n[InfoBox]\n"
        << "SysInfo_IsVisible=1\nSysInfo_Position=10," << top << ",210," << top + 18 << "\n"
        << "SysInfo_TextColor=" << text << "\nSysInfo_BackColor=" << colourText(t.frame)
        << "\nSysInfo_BackValide=0\n"
        << "TimeInfo_IsVisible=1\nTimeInfo_Position=770," << top << ",990," << top + 18 << "\n"
        << "TimeInfo_TextColor=" << text << "\nTimeInfo_BackColor=" << colourText(t.frame)
        << "\nTimeInfo_BackValide=0\n"
        << "\n[ExpandPoint]\nExpandPoint_Pos=" << kBarWidth - 16 << "," << h - 16 << ","
        << kBarWidth << "," << h << "\n";
    plainBar(dir, "Bottom", QSize(kBarWidth, h), t, extra);
}

void propertyStrip(const QString& dir, const Theme& t) {
    QImage back = gradientBar(kStrip, t);
    {
        QPainter p(&back);
        p.setPen(t.barEdge);
        p.drawRect(back.rect().adjusted(0, 0, -1, -1));
        QFont font;
        font.setPixelSize(13);
        font.setBold(true);
        p.setFont(font);
        p.setPen(t.caption);
        p.drawText(back.rect().adjusted(10, 0, -28, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("设备属性"));
    }
    // Slot -1 makes paintButton treat it as the close window button: closeHover fill and no
    // caption.
    const Button close{"Close", "关闭", QStyle::SP_TitleBarCloseButton, -1};
    QString ini = QStringLiteral("[MainSettings]\nMainWindow_Size=%1,%2\n")
                      .arg(kStrip.width())
                      .arg(kStrip.height());
    QString keys = QStringLiteral(
                       "\n[MainButtons]\nClose_IsVisible=1\nClose_Position=%1\n"
                       "Close_TipText=关闭\n")
                       .arg(rectText(kStripClose));
    // Collected for every skin but appended only when a strip is written.
    QString cuts;  // where each state lies in the strip
    // Four 20×20 cells side by side, 80×20 in all.
    QImage strip(kStripClose.width() * 4, kStripClose.height(), QImage::Format_RGB32);
    for (int s = 0; s < 4; ++s) {
        QImage full = back.copy();
        QPainter p(&full);
        paintButton(p, close, kStripClose, s, t);
        p.end();
        save(full, dir + "/Property/" + kStates[s] + ".bmp");
        ini += QStringLiteral("BackImage_%1=Property\\%1.bmp\n").arg(kStates[s]);
        // Cell s starts at x 20·s; Down (s = 2) is written as "40,0,60,20".
        const QRect cell(s * kStripClose.width(), 0, kStripClose.width(), kStripClose.height());
        // Each cell is cut from that state's full picture, so it carries the strip's background
        // with it.
        QPainter(&strip).drawImage(cell.topLeft(), full.copy(kStripClose));
        cuts += QStringLiteral("Close_%1Position=%2\n").arg(kStates[s], rectText(cell));
    }
    // Without a strip the close button's pictures are cut from the four full pictures.
    if (t.closeStrip) {
        save(strip, dir + "/Property/CloseStrip.bmp");
        ini += QStringLiteral("ButtonImage=Property\\CloseStrip.bmp\n");
        keys += cuts;
    }
    writeIni(dir + "/Property_TitleBar_config.ini", ini + keys);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    // Exactly two arguments are accepted, the second being default or dark; anything else exits
    // with status 64.
    if (args.size() != 3 || (args[2] != "default" && args[2] != "dark")) {
        std::fprintf(stderr, "usage: durarodi-skingen OUTPUT_DIR default|dark\n");
        return 64;
    }
    const QString dir = args[1];
    const Theme& t = args[2] == "dark" ? kDark : kDefault;
    // Creates the output directory; save also creates the Title, Bottom, Left, Right and Property
    // subdirectories as it needs them.
    QDir().mkpath(dir);
    titleBar(dir, t);
    bottomBar(dir, t);
    plainBar(dir, "Left", QSize(t.sideWidth, kSideHeight), t, {});
    plainBar(dir, "Right", QSize(t.sideWidth, kSideHeight), t, {});
    propertyStrip(dir, t);
    return ok ? 0 : 1;
}
