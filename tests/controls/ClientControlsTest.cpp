/*
 * Tests the client's shared image list and the controls that draw from it. ClientImages tests
 * check which indices exist and that any other index falls back to image 0 and its hint; the
 * select panel test checks that its three pick buttons follow one glyph index together. The check
 * box and radio button tests set solid-colour glyphs and sample painted pixels to see which state
 * bitmap was drawn, greyed or captioned. The mask edit test counts OnChange calls around mask
 * reloads.
 */
#include "controls/BitCheckBox.h"
#include "controls/ClientImages.h"
#include "controls/F2Button.h"
#include "controls/RukInputs.h"
#include "controls/RukMaskEdit.h"
#include "controls/SelectPnl.h"
#include "platform/vcl/Form.h"
#include "platform/vcl/ImageList.h"

#include <gtest/gtest.h>

namespace {

// A check mark bitmap of one colour, so that a painted or returned glyph shows which it was.
QPixmap solidGlyph(Qt::GlobalColor colour)
{
    // 13×13 in one colour, so the pixel at (6, 6) tells which glyph was used.
    QPixmap glyph(13, 13);
    glyph.fill(colour);
    return glyph;
}

} // namespace

TEST(ClientImages, ShipsTheUsedImagesAndFallsBackToImageZero)
{
    for (int index : {0, 4, 8, 9, 47}) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(ClientImageExists(index));
        EXPECT_FALSE(ClientImageHint(index).isEmpty());
    }
    // Out of range on both sides, and a gap (30) inside the range.
    for (int index : {-1, 30, 48, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_FALSE(ClientImageExists(index));
        EXPECT_EQ(ClientImage(index).toImage(), ClientImage(0).toImage());
        EXPECT_EQ(ClientImageHint(index), ClientImageHint(0));
    }
    // Shows the fallback checks compare distinct images, since image 8 differs from image 0.
    EXPECT_NE(ClientImage(8).toImage(), ClientImage(0).toImage());
    const QPixmap strip = ClientGlyph(4, 2);
    // A glyph count of 2 lays the image out twice side by side.
    EXPECT_EQ(strip.width(), 2 * ClientImage(4).width());
}

TEST(ClientImages, PanelPickButtonsFallBackTogether)
{
    TForm form;
    auto* panel = new TSelectPanel(&form, &form);
    ASSERT_EQ(panel->GlyphIndex(), 8);
    EXPECT_EQ(panel->BeginButton()->Glyph().toImage(), ClientImage(8).toImage());
    // 31 is not shipped, so all three buttons fall back to image 0.
    panel->SetGlyphIndex(31);
    for (TF2Button* b : {panel->BeginButton(), panel->FinalButton(), panel->ListButton()})
        EXPECT_EQ(b->Glyph().toImage(), ClientImage(0).toImage());
    panel->SetGlyphIndex(9);
    EXPECT_EQ(panel->ListButton()->Glyph().toImage(), ClientImage(9).toImage());
}

TEST(BitCheckBox, PaintsTheBitmapOfItsStateAndGreysItWhenDisabled)
{
    TForm form;
    auto* box = new TRukCheckBox(&form, &form);
    const QPixmap on = solidGlyph(Qt::red);
    const QPixmap off = solidGlyph(Qt::blue);
    box->SetGlyphChecked(on);
    box->SetGlyphUnchecked(off);
    EXPECT_EQ(box->CurrentGlyph().toImage().pixelColor(6, 6), QColor(Qt::blue));
    box->SetChecked(true);
    EXPECT_EQ(box->CurrentGlyph().toImage().pixelColor(6, 6), QColor(Qt::red));
    box->SetEnabled(false);
    const QColor grey = box->CurrentGlyph().toImage().pixelColor(6, 6);
    // Greyed means equal red and blue channels, unlike the pure red of the checked glyph.
    EXPECT_EQ(grey.red(), grey.blue());
    EXPECT_EQ(box->ClassName(), "TRukCheckBox");
}

// The client's check box and radio button paint the bitmap of their state at the left edge,
// vertically centred, and their caption to the right of it.
template <class Button>
void expectPaintsStateGlyphAndCaption()
{
    TForm form;
    auto* button = new Button(&form, &form);
    const QPixmap on = solidGlyph(Qt::red);
    const QPixmap off = solidGlyph(Qt::blue);
    button->SetGlyphChecked(on);
    button->SetGlyphUnchecked(off);
    button->SetCaption("条件");
    // Sized to its hint so the caption has room to paint.
    button->resize(button->sizeHint());
    const auto painted = [button] { return button->grab().toImage(); };
    // x = 6 lies inside the 13-wide glyph at the left edge; the y is the vertical middle.
    EXPECT_EQ(painted().pixelColor(6, button->height() / 2), QColor(Qt::blue));
    button->SetChecked(true);
    const QImage image = painted();
    EXPECT_EQ(image.pixelColor(6, button->height() / 2), QColor(Qt::red));
    int captionInk = 0;
    // Counts dark pixels right of the glyph; any ink there is the caption.
    for (int y = 0; y < image.height(); ++y)
        for (int x = on.width(); x < image.width(); ++x)
            captionInk += qGray(image.pixel(x, y)) < 128;
    EXPECT_GT(captionInk, 0);
}

TEST(StateGlyph, CheckBoxAndRadioButtonPaintTheirStateBitmapAndCaption)
{
    {
        SCOPED_TRACE("TRukCheckBox");
        expectPaintsStateGlyphAndCaption<TRukCheckBox>();
    }
    {
        SCOPED_TRACE("TRukRadioButton");
        expectPaintsStateGlyphAndCaption<TRukRadioButton>();
    }
}

TEST(RukMaskEdit, ReloadingTheMaskFiresNoChange)
{
    TForm form;
    auto* edit = new TRukMaskEdit(&form, &form);
    int changes = 0;
    edit->OnChange = [&](QObject*) { ++changes; };
    edit->SetText("20240510");
    ASSERT_EQ(changes, 1);
    // Setting and then clearing a mask must not count as a change.
    edit->SetEditMask("9999/99/99;1; ");
    edit->SetEditMask("");
    EXPECT_EQ(changes, 1);
    // A later text change still counts, so OnChange is still attached.
    edit->SetText("x");
    EXPECT_EQ(changes, 2);
}
