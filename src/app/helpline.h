#pragma once

#include <QLabel>
#include <QList>

// A line of the help panel: its text as designed, drawn in two columns, the
// sign of the mask before its arrow and the arrow with what follows from a
// column that every help line shares. The blanks that line the arrows up in
// the font the panel was first drawn with make no column in any other font.
class HelpLine : public QLabel {
    Q_OBJECT

public:
    HelpLine(const QString &text, QWidget *parent);

    QString sign() const;        // up to the arrow, without the blanks before it
    QString explanation() const; // from the arrow on
    // Where the arrow stands, in pixels from the left of the contents.
    int arrowColumn() const { return m_arrowColumn; }
    void setArrowColumn(int pixels);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_arrowColumn = 0;
};

// Gives the lines one arrow column and one font: the font they have, made
// smaller only as far as needed for each line to stand whole in its width.
void alignHelpLines(const QList<HelpLine *> &lines);
