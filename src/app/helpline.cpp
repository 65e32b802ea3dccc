/*
 * Splits a label's text at its first "->" into a sign and an explanation, and paints them in two
 * columns: the sign at the left, the explanation from a pixel column. alignHelpLines finds the
 * column from the widest sign plus two blanks. It lowers the font in half-point steps until every
 * explanation fits its line's width, or until the next step would drop below six points. It then
 * gives every line that font and column.
 */
#include "app/helpline.h"

#include <QPainter>
#include <QStyle>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

qsizetype arrowAt(const QString &text)
{
    const qsizetype arrow = text.indexOf(u"->"_s);
    // With no arrow, the whole text is the sign and the explanation is empty; for "ab -> x" the
    // arrow index is 3.
    return arrow < 0 ? text.size() : arrow;
}

// The smallest size the lines are set in: small, but still legible.
constexpr double smallestPointSize = 6.0;
constexpr double pointSizeStep = 0.5;

// The column for the arrows in a font: after the widest sign and two blanks,
// the room the line with the least blanks keeps before its arrow.
int arrowColumn(const QList<HelpLine *> &lines, const QFontMetrics &metrics)
{
    int widest = 0;
    for (const HelpLine *line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line->sign()));
    return widest + metrics.horizontalAdvance(u"  "_s);
}

bool allWhole(const QList<HelpLine *> &lines, const QFontMetrics &metrics, int column)
{
    return std::all_of(lines.begin(), lines.end(), [&](const HelpLine *line) {
        // A line is whole when the column plus its explanation's width does not exceed its
        // contents width.
        return column + metrics.horizontalAdvance(line->explanation()) <=
               line->contentsRect().width();
    });
}

} // namespace

HelpLine::HelpLine(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
}

QString HelpLine::sign() const
{
    const QString line = text();
    qsizetype end = arrowAt(line);
    // Drops the blanks before the arrow, so "ab   -> x" gives the sign "ab".
    while (end > 0 && line.at(end - 1) == u' ')
        --end;
    return line.first(end);
}

QString HelpLine::explanation() const
{
    const QString line = text();
    return line.sliced(arrowAt(line));
}

void HelpLine::setArrowColumn(int pixels)
{
    m_arrowColumn = pixels;
    update();
}

void HelpLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = contentsRect();
    const Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    style()->drawItemText(&painter, area, alignment, palette(), isEnabled(), sign(),
                          foregroundRole());
    // The explanation is drawn in the contents area with its left edge moved right by the shared
    // column.
    style()->drawItemText(&painter, area.adjusted(m_arrowColumn, 0, 0, 0), alignment, palette(),
                          isEnabled(), explanation(), foregroundRole());
}

void alignHelpLines(const QList<HelpLine *> &lines)
{
    if (lines.isEmpty())
        return;
    // The first line's font is the starting size for every line.
    QFont font = lines.first()->font();
    int column = arrowColumn(lines, QFontMetrics(font));
    // From 8 points, the loop can try 7.5, 7, 6.5 and 6. It stops at 6 even if some line still
    // does not fit, because 5.5 would fall below the smallest size.
    while (!allWhole(lines, QFontMetrics(font), column) &&
           font.pointSizeF() - pointSizeStep >= smallestPointSize) {
        font.setPointSizeF(font.pointSizeF() - pointSizeStep);
        column = arrowColumn(lines, QFontMetrics(font));
    }
    for (HelpLine *line : lines) {
        line->setFont(font);
        line->setArrowColumn(column);
    }
}
