// Looking at the results: a rendering of map 44 as the game builds it, read
// back from the written files, and a contact sheet of every picture.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QStringDecoder>

#include <cstdio>

#include "canvas.h"
#include "content.h"
#include "output.h"

namespace art {
namespace {

// Splits a table or map file into its fields: commas and line ends
// separate, double quotes around a field are dropped.
QStringList readFields(const QString& path)
{
    // A missing or unreadable file yields an empty list, which the callers read as zero fields or
    // a count of 0.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Decoded as GBK to mirror writeTextFile; ASCII bytes decode the same either way.
    QStringDecoder gbk("GBK");
    const QString text = gbk.decode(f.readAll());
    QStringList out;
    QString cur;
    // `any` records that a field has started, so an empty quoted field such as "" at the end of
    // the text is still emitted.
    bool quoted = false, any = false;
    // Commas inside quotes stay in the field, and quotes toggle the mode. For example, "1","-3"
    // followed by CR LF gives the two fields 1 and -3, with the CR dropped.
    for (QChar ch : text) {
        if (quoted) {
            if (ch == '"')
                quoted = false;
            else
                cur += ch;
        } else if (ch == '"') {
            quoted = true;
            any = true;
        } else if (ch == ',' || ch == '\n') {
            // A line end closes a field just as a comma does. Because each written line ends in
            // LF, the last field of each line is pushed here and no extra empty field follows.
            out << cur;
            cur.clear();
            any = false;
        } else if (ch != '\r') {
            cur += ch;
            any = true;
        }
    }
    // Catches a final field that has no line end after it.
    if (any || !cur.isEmpty())
        out << cur;
    return out;
}

QImage load(const QString& path)
{
    // A file that cannot be read is reported, and a null image is returned instead of stopping the
    // render.
    QImage img(path);
    if (img.isNull())
        std::fprintf(stderr, "preview: cannot read %s\n", qPrintable(path));
    return img.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

int renderPreview(const QString& dataDir, const QString& outPng)
{
    const QString game = dataDir + "/wanderer";
    // The map file holds two fields per cell, background id then thing id, so 25 x 18 = 450 cells
    // need 900 fields.
    const QStringList map = readFields(game + "/data/maps/44.txt");
    if (map.size() < 900) {
        std::fprintf(stderr, "preview: map 44 has only %lld fields\n", static_cast<long long>(map.size()));
        return 1;
    }
    const QStringList tid = readFields(game + "/bases/thi/TID.txt");
    auto figureOnTop = [&](const QString& thingId) {
        // Thing ids are negative text, so "-3" gives k = 3. TID.txt starts with the count,
        // followed by four fields per row from row 0, so row k's figure-on-top field is at index 1
        // + 4k + 3; for k = 3 that is index 16. A missing field defaults to 1 (figure on top).
        const int k = -thingId.toInt();
        const int idx = 1 + 4 * k + 3;
        return idx < tid.size() ? tid[idx].toInt() : 1;
    };

    QImage screen = newImage(800, 600, 0xfff0f0f0);
    QPainter p(&screen);
    // Every background is laid down before any thing or figure, so nothing drawn in the second
    // loop can be painted over by a later cell's background.
    for (int i = 0; i < 450; ++i)
        p.drawImage((i % 25) * 32, (i / 25) * 32, load(game + "/bases/pic/" + map[2 * i] + ".jpg"));

    // Figures where the interesting cases are: the start, the bridge, behind
    // the roof, in tall grass, under the arch, beside the chest.
    struct Walker {
        int cell;
        const char* frame;
    };
    // Each cell is column + 25 * row; for example, 5 + 25 * 9 = 230 is column 5, row 9.
    const Walker walkers[] = {{0, "u3"},          {5 + 25 * 9, "u1"},   {3 + 25 * 2, "d3"},
                              {9 + 25 * 7, "r2"}, {13 + 25 * 12, "u2"}, {15 + 25 * 15, "r3"},
                              {18 + 25 * 6, "l1"}};
    auto walkerAt = [&](int i) -> const Walker* {
        for (const auto& w : walkers)
            if (w.cell == i)
                return &w;
        return nullptr;
    };
    for (int i = 0; i < 450; ++i) {
        const QPoint at((i % 25) * 32, (i / 25) * 32);
        // Thing id "0" loads 0.gif, the empty picture.
        const QImage thing = load(game + "/bases/thi/" + map[2 * i + 1] + ".gif");
        const Walker* w = walkerAt(i);
        const QImage fig = w ? load(game + "/bases/man/" + w->frame + ".gif") : QImage();
        // A figure-on-top value of 0 puts the thing in front, so the figure is painted first and
        // the thing over it; otherwise the order is reversed.
        const bool thingInFront = w && figureOnTop(map[2 * i + 1]) == 0;
        if (w && thingInFront)
            p.drawImage(at, fig);
        p.drawImage(at, thing);
        if (w && !thingInFront)
            p.drawImage(at, fig);
    }
    // The fixed widgets of the map screen: sword token, return button, the
    // coordinate line.
    p.drawImage(217, 217, load(dataDir + "/builtin/sword.gif"));
    // The return button is scaled into a 112 x 34 rectangle.
    p.drawImage(QRect(648, 16, 112, 34), load(game + "/bases/Runtime/Button/button.jpg"));
    p.setPen(Qt::black);
    p.drawText(QRect(672, 24, 65, 17), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("返回主菜单"));
    // Blanks a strip in the screen colour behind the coordinate text.
    p.fillRect(413, 581, 246, 15, QColor(240, 240, 240));
    p.drawText(QRect(413, 581, 246, 15), Qt::AlignLeft, "X=1 Y=1");
    // Painting must end before the image is saved.
    p.end();
    writePng(outPng, screen);
    return 0;
}

int renderSheet(const QString& dataDir, const QString& outPng)
{
    const QString game = dataDir + "/wanderer";
    // Pictures are drawn at double size, so each slot is 64 pixels plus a 12-pixel gap, giving a
    // pitch of 76.
    const int scale = 2, pitch = 32 * scale + 12;
    // The sheet is 18 slots wide plus margin (18 * 76 + 20 = 1388 pixels). The 1500-pixel height
    // is cropped to the used height at the end.
    QImage sheet = newImage(18 * pitch + 20, 1500, 0xff808890);
    QPainter p(&sheet);
    QFont f;
    f.setPixelSize(10);
    p.setFont(f);
    int y = 8;
    // Draws a title, then the pictures 18 to a line, each with its label 10 pixels below a double
    // cell. After the row, y moves down past the last line.
    auto row = [&](const QString& title, const QStringList& files, const QStringList& labels) {
        p.setPen(Qt::white);
        p.drawText(8, y + 10, title);
        y += 16;
        for (int i = 0; i < files.size(); ++i) {
            const int x = 8 + (i % 18) * pitch;
            // The `i &&` test keeps the first picture on the line just under the title.
            if (i && i % 18 == 0)
                y += pitch + 4;
            const QImage img = load(files[i]);
            p.drawImage(QRect(x, y, img.width() * scale, img.height() * scale), img);
            p.setPen(Qt::black);
            p.drawText(x, y + 32 * scale + 10, labels[i]);
        }
        y += pitch + 14;
    };
    // The first field of a file is its count; a missing file gives 0.
    auto count = [](const QString& path) { return readFields(path).value(0).toInt(); };
    QStringList files, labels;
    const int n = count(dataDir + "/mapsmith/pic/" + QString::fromUtf8("块数量.txt"));
    for (int i = 1; i <= n; ++i) {
        files << game + "/bases/pic/" + QString::number(i) + ".jpg";
        labels << QString::number(i);
    }
    row("backgrounds", files, labels);
    files.clear();
    labels.clear();
    const int m = count(dataDir + "/mapsmith/thi/" + QString::fromUtf8("块数量.txt"));
    // Things start at 0 so the empty picture is shown; files are named 0 and -1, -2, and so on.
    for (int i = 0; i <= m; ++i) {
        files << game + "/bases/thi/" + (i ? "-" + QString::number(i) : QString("0")) + ".gif";
        labels << (i ? "-" + QString::number(i) : QString("0"));
    }
    row("things", files, labels);
    files.clear();
    labels.clear();
    // propsinfo.txt begins with the item count k, and items run from the empty slot 0 up to k.
    const int k = count(game + "/bases/props/propsinfo.txt");
    for (int i = 0; i <= k; ++i) {
        files << game + "/bases/props/" + QString::number(i) + ".gif";
        labels << QString::number(i);
    }
    row("items", files, labels);
    files.clear();
    labels.clear();
    // Four directions times three frames gives 12 figure pictures.
    for (const char* d : {"u", "d", "l", "r"})
        for (int fr = 1; fr <= 3; ++fr) {
            files << game + "/bases/man/" + d + QString::number(fr) + ".gif";
            labels << QString(d) + QString::number(fr);
        }
    row("figure", files, labels);
    // Buttons at their own size.
    int x = 8;
    for (const char* b : {"START Pure", "START Press", "LOAD Pure", "LOAD Press", "EXIT Pure", "EXIT Press"}) {
        const QImage img = load(game + "/bases/Runtime/Gstart/" + b + ".gif");
        p.drawImage(QRect(x, y, 169, 68), img);
        x += 180;
    }
    y += 80;
    x = 8;
    for (const char* b : {"button", "move", "press"}) {
        const QImage img = load(game + "/bases/Runtime/Button/" + b + ".jpg");
        p.drawImage(QRect(x, y, 112, 34), img);
        p.setPen(Qt::black);
        p.drawText(QRect(x + 24, y + 8, 70, 17), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("返回主菜单"));
        x += 130;
    }
    p.drawImage(QRect(x, y, 112, 34), load(dataDir + "/builtin/greybar.png"));
    p.drawImage(x + 130, y, load(dataDir + "/builtin/sword.gif"));
    y += 50;
    p.end();
    // Crops the sheet to the height actually used, y.
    writePng(outPng, sheet.copy(0, 0, sheet.width(), y));
    return 0;
}

} // namespace art
