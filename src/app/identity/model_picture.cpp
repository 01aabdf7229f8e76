/*
 * Draws a catalogue model's front panel into a transparent pixmap of kModelPictureSize instead of
 * loading an image. The panel has a shaded chassis with rack ears, a display with the model's
 * code, one key per input, a round button for models with a preview output, and a fixed caption. A
 * number outside 1..kModelCount-1 gets a grey panel with "?" on the display and no keys.
 */
#include "app/identity/model_picture.h"

#include "core/model/model_catalogue.h"

#include <QLinearGradient>
#include <QPainter>

namespace varnel::app {

QPixmap modelPicture(int model)
{
    // Model 0 and any number at or past kModelCount are unknown; only known models read their
    // catalogue code and draw keys.
    const bool known = model >= 1 && model < kModelCount;
    const ModelFeatures &f = modelFeatures(model);
    QPixmap pm(kModelPictureSize);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);

    // The chassis: the eight-input family dark, the four-input family blue-grey.
    const QRectF body(2, 10, pm.width() - 4, pm.height() - 20);
    QLinearGradient shade(body.topLeft(), body.bottomLeft());
    const QColor base = !known ? QColor(150, 150, 150) : f.inputs == 8 ? QColor(52, 56, 62) : QColor(58, 74, 96);
    shade.setColorAt(0, base.lighter(150));
    shade.setColorAt(1, base);
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(shade);
    p.drawRoundedRect(body, 6, 6);
    // Rack ears.
    p.setBrush(base.darker(120));
    // The body spans x 2..258 in the 260-pixel picture, so the ears start at x 6 and 244, each 10
    // wide.
    for (qreal x : {body.left() + 4, body.right() - 14}) {
        p.drawRect(QRectF(x, body.top() + 6, 10, body.height() - 12));
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(x + 5, body.top() + 14), 2, 2);
        p.drawEllipse(QPointF(x + 5, body.bottom() - 14), 2, 2);
        // The screw holes switched the brush to black; it is restored so the next ear gets the ear
        // colour.
        p.setBrush(base.darker(120));
    }

    // The display.
    const QRectF lcd(body.left() + 22, body.top() + 10, 92, 26);
    p.setBrush(known ? QColor(40, 110, 60) : QColor(90, 90, 90));
    p.drawRoundedRect(lcd, 3, 3);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(known ? QColor(180, 255, 190) : QColor(200, 200, 200));
    p.drawText(lcd, Qt::AlignCenter, known ? QString::fromUtf8(modelEntry(model).code) : QStringLiteral("?"));

    // One key per input, lit green for the first one.
    if (known) {
        const qreal keyW = 11, gap = 3;
        const qreal left = body.left() + 126;
        for (int i = 0; i < f.inputs; ++i) {
            // Keys start at x 128 and step 14 pixels, so the eighth key ends at 128 + 7*14 + 11 =
            // 237, clear of the right ear at 244.
            const QRectF key(left + i * (keyW + gap), body.top() + 16, keyW, 14);
            p.setPen(QPen(Qt::black, 1));
            p.setBrush(i == 0 ? QColor(70, 200, 90) : QColor(215, 215, 205));
            p.drawRoundedRect(key, 2, 2);
        }
        // TAKE on the models with a preview output.
        if (f.previewOutput) {
            p.setBrush(QColor(210, 60, 50));
            // The body runs from y 10 to 86, so the button's centre is at (226, 68).
            p.drawEllipse(QPointF(body.right() - 32, body.bottom() - 18), 8, 8);
        }
    }
    font.setPixelSize(10);
    font.setBold(false);
    p.setFont(font);
    p.setPen(QColor(230, 230, 230));
    p.drawText(QRectF(body.left() + 22, body.bottom() - 26, 200, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("VarnelSerie"));
    return pm;
}

}  // namespace varnel::app
