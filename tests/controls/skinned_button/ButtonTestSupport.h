#pragma once
// Helpers shared by the skinned button's tests: colour values written out channel by channel (so
// that a failed comparison names the channels), and a host whose ambient properties a test sets.

#include "controls/skinned_button/ButtonColor.h"
#include "controls/skinned_button/XPButton.h"

#include <QFont>
#include <QImage>
#include <QString>

namespace buttontest {

inline SkinnedButton::ColorValue rgb(int r, int g, int b)
{
    return SkinnedButton::rgbValue(r, g, b);
}

// "(r, g, b)" of a colour value.
inline QString show(SkinnedButton::ColorValue c)
{
    return QStringLiteral("(%1, %2, %3)")
        .arg(SkinnedButton::redOf(c))
        .arg(SkinnedButton::greenOf(c))
        .arg(SkinnedButton::blueOf(c));
}

// "(r, g, b)" of a pixel.
inline QString pix(const QImage &img, int x, int y)
{
    return show(SkinnedButton::fromPixel(img.pixel(x, y)));
}

// A host form in run mode unless told otherwise.
class TestHost : public XPButtonHost
{
public:
    bool userMode = true;
    QString displayName = QStringLiteral("XPButton1");
    quint32 backColor = 0x8000000Fu;
    quint32 formBackColor = 0x00C0C0C0u;
    QFont font = QFont(QStringLiteral("Tahoma"), 8);
    bool mdi = false;
    bool displayAsDefault = false;
    QWidget *container = nullptr;

    bool UserMode() const override { return userMode; }
    QString DisplayName() const override { return displayName; }
    quint32 BackColor() const override { return backColor; }
    quint32 FormBackColor() const override { return formBackColor; }
    QFont Font() const override { return font; }
    bool IsMDIForm() const override { return mdi; }
    bool DisplayAsDefault() const override { return displayAsDefault; }
    QWidget *ContainerWindow() const override { return container; }
};

} // namespace buttontest
