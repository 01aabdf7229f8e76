#pragma once
// TSourceButton: a source button of the "Input selection" region, its glyph
// (a small monitor) above its caption, the caption in the colour of its look.

#include <QIcon>
#include <QPushButton>

namespace varnel::app {

/// A source button of an input: its glyph above its caption.
class TSourceButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    /// The glyph painted above the caption. It is not the push button's icon,
    /// which a style would put beside the caption.
    void setGlyph(const QIcon &glyph);
    const QIcon &glyph() const { return m_glyph; }
    static constexpr QSize kGlyphSize{28, 22};

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QIcon m_glyph;
};

/// The monitor glyph of an input's button, lit when the input is selected.
QIcon sourceGlyph(bool selected);

}  // namespace varnel::app
