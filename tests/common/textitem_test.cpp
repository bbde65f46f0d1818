// A text label keeps its laid-out text between paints: whatever it holds, and
// after every change of text, font, alignment or box, it paints exactly what
// QPainter::drawText() paints for the same text in the same box.
#include "common/widgets/stage.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Word wrap is added to the item's own alignment on the drawText side, so the item passes only if
// it wraps its text exactly as drawText does with these flags.
constexpr int Flags = Qt::TextWordWrap;

// Paints into a white canvas shifted by (3, 2), so an item that ignores the painter's transform or
// draws outside its box differs from the drawText picture; no style option or widget is passed.
QImage paintedByItem(common::TextItem& item, QSize canvas)
{
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(3, 2);
    item.paint(&painter, nullptr, nullptr);
    return image;
}

// Builds the expected picture only from the item's getters, using the same translation, an
// optional background fill over the whole box, then font, pen colour and drawText. Anything the
// item paints that these getters do not report shows up as a mismatch.
QImage paintedByDrawText(const common::TextItem& item, QSize canvas)
{
    QImage image(canvas, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(3, 2);
    const QRectF rect(QPointF(), item.box());
    // The background is optional. When it is empty, as after the "transparent" step, nothing is
    // filled and the white canvas shows through on both sides.
    if (item.background())
        painter.fillRect(rect, *item.background());
    painter.setFont(item.font());
    painter.setPen(item.color());
    painter.drawText(rect, int(item.alignment()) | Flags, item.text());
    return image;
}

TEST(TextItem, PaintsWhatDrawTextPaintsAfterEveryChange)
{
    const QSize canvas(320, 120);
    common::TextItem item;
    // The steps below change this one item in turn and never reset it, so each step adds to the
    // state left by the earlier ones. For example, the taller box and the alignments are tested
    // with the long mixed text still in place.
    item.setBox({246, 15});
    item.setBackground(QColor(236, 236, 236));

    struct Step {
        const char* what;
        std::function<void(common::TextItem&)> change;
    };
    const Step steps[] = {
        {"the initial caption", [](common::TextItem& t) { t.setText(QStringLiteral("Label2")); }},
        {"a coordinate line", [](common::TextItem& t) { t.setText(QStringLiteral("X= 12.2  Y= 7")); }},
        {"Chinese text", [](common::TextItem& t) { t.setText(QStringLiteral("返回主菜单 X= 3")); }},
        {"too long for the box: wrapped and clipped",
         [](common::TextItem& t) {
             // Mixed Chinese and Latin text far wider than 246 px, so wrapping and the lines that
             // run past the 15 px box are compared.
             t.setText(QStringLiteral("一个很长很长的句子 that wraps over several lines in a narrow box, "
                                      "far more than fit"));
         }},
        {"a taller box", [](common::TextItem& t) { t.setBox({120, 90}); }},
        {"centred", [](common::TextItem& t) { t.setAlignment(Qt::AlignCenter); }},
        {"right and bottom", [](common::TextItem& t) { t.setAlignment(Qt::AlignRight | Qt::AlignBottom); }},
        {"line breaks", [](common::TextItem& t) { t.setText(QStringLiteral("one\ntwo\n\nfour")); }},
        {"another font", [](common::TextItem& t) { t.setFont(QFont(QStringLiteral("Sans"), 14, QFont::Bold)); }},
        {"transparent, another colour",
         [](common::TextItem& t) {
             // With no background the expected side skips fillRect, so the item must not keep
             // painting the old grey.
             t.setBackground(std::nullopt);
             t.setColor(Qt::darkRed);
             t.setAlignment(Qt::AlignLeft | Qt::AlignTop);
         }},
        {"a box wider than the canvas", [](common::TextItem& t) { t.setBox({400, 40}); }},
        {"empty", [](common::TextItem& t) { t.setText(QString()); }},
        {"text again", [](common::TextItem& t) { t.setText(QStringLiteral("X= 1  Y= 1")); }},
    };
    for (const Step& step : steps) {
        // Each failure is tagged with the step's name, so a mismatch can be traced back to the
        // change that caused it.
        SCOPED_TRACE(step.what);
        step.change(item);
        // Twice: the second paint draws from what the first laid out.
        EXPECT_EQ(paintedByItem(item, canvas), paintedByDrawText(item, canvas));
        EXPECT_EQ(paintedByItem(item, canvas), paintedByDrawText(item, canvas));
    }
}

} // namespace
