/*
 * Paints each list row by hand: a highlight fill when selected, the display text indented two
 * pixels, and a dotted rectangle for the focused row, with every colour taken from the palette's
 * Normal or Disabled group by the row's enabled state. sizeHint gives every row the same height,
 * taken from the font alone.
 */
#include "ui/qt/ListRowDelegate.h"

#include <QPainter>
#include <QStyleOptionViewItem>

namespace quillmora::qt {

namespace {

constexpr int kTextIndent = 2;

}  // namespace

void ListRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette::ColorGroup group =
        option.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    if (selected) {
        painter->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
    }
    painter->setFont(option.font);
    painter->setPen(
        option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // Text past the right edge is clipped by drawText with no ellipsis, and TextExpandTabs moves a
    // TAB to the next tab stop.
    const QRect textRect = option.rect.adjusted(kTextIndent, 0, 0, 0);
    painter->drawText(textRect,
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextExpandTabs,
                      index.data(Qt::DisplayRole).toString());
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QPen dotted(option.palette.color(group, QPalette::Text), 1, Qt::DotLine);
        painter->setPen(dotted);
        // The rectangle is shrunk by one on the right and bottom because QRect's right and bottom
        // edges are inclusive, so the one-pixel outline stays inside the row.
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
}

// A font whose line height is 12 pixels gives 13-pixel rows; the width of 1 never widens the list.
QSize ListRowDelegate::sizeHint(const QStyleOptionViewItem& option,
                                const QModelIndex& /*index*/) const {
    // Rows are cut at the box's edge, so their width never asks for more room.
    return {1, option.fontMetrics.height() + 1};
}

}  // namespace quillmora::qt
