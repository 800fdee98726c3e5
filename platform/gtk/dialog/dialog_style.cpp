/*
 * Converts dialog units to pixels and supplies the dialog's font and style sheet. measureFont has
 * to come first, once the window exists: it stores the base sizes that both conversions, and
 * through them the style sheet, work with.
 */
#include "platform/gtk/dialog/dialog_style.h"

#include <cmath>

int pixelsX(const DialogRecord& dialog, int units) {
    // A horizontal unit is a quarter of the average character width, a vertical one an eighth of
    // the line height. With baseX 7, 50 units are 87.5 and round to 88 pixels.
    return static_cast<int>(std::lround(units * dialog.baseX / 4.0));
}
int pixelsY(const DialogRecord& dialog, int units) {
    return static_cast<int>(std::lround(units * dialog.baseY / 8.0));
}

// The template's font, measured as Windows measures a dialog font: the
// average width of the 52 letters, and the line height.
void measureFont(DialogRecord& dialog) {
    PangoContext* context = gtk_widget_get_pango_context(dialog.window);
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, dialog.layout->fontFace);
    pango_font_description_set_size(font, dialog.layout->fontPoints * PANGO_SCALE);
    PangoLayout* text = pango_layout_new(context);
    pango_layout_set_font_description(text, font);
    pango_layout_set_text(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(text, &width, &height);
    // Rounds width / 52 to the nearest whole pixel in integers: 350 gives 13, then 14, then 7.
    dialog.baseX = (width / 26 + 1) / 2;
    dialog.baseY = height;
    // If nothing could be measured, these keep the controls from shrinking to zero size.
    if (dialog.baseX < 1) dialog.baseX = 6;
    if (dialog.baseY < 1) dialog.baseY = 13;
    g_object_unref(text);
    pango_font_description_free(font);
}

// Sized as the template says, and in the template's font: the theme's
// paddings would not fit controls laid out in dialog units.
GtkCssProvider* dialogStyle(const DialogRecord& dialog) {
    // The provider serves the whole screen, so each rule is tied to the dialog's widget name. The
    // steppers give up 2 pixels for the scroll bar's 1-pixel borders: with baseY 16, 11 units are
    // 22 pixels and a stepper is 20.
    char* css = g_strdup_printf(
        "#pyrelume-dialog, #pyrelume-dialog * { font-family: \"%s\", sans-serif; "
        "font-size: %dpt; }\n"
        "#pyrelume-dialog button { min-height: 0; min-width: 0; padding: 0 4px; }\n"
        "#pyrelume-dialog combobox button { padding: 0 2px 0 4px; }\n"
        "#pyrelume-dialog checkbutton { padding: 0; }\n"
        "#pyrelume-dialog checkbutton check { margin: 0 4px 0 0; min-width: 12px; "
        "min-height: 12px; }\n"
        "#pyrelume-dialog scrollbar { -GtkScrollbar-has-backward-stepper: 1; "
        "-GtkScrollbar-has-forward-stepper: 1; background-color: #e4e2de; "
        "border: 1px solid #b6b3ad; }\n"
        "#pyrelume-dialog scrollbar slider { min-width: 24px; min-height: %dpx; "
        "border-radius: 2px; margin: 0; background-color: #9a9690; }\n"
        "#pyrelume-dialog scrollbar button { min-width: %dpx; min-height: %dpx; padding: 0; "
        "border-radius: 0; }\n",
        dialog.layout->fontFace, dialog.layout->fontPoints, pixelsY(dialog, 11) - 6,
        pixelsY(dialog, 11) - 2, pixelsY(dialog, 11) - 2);
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css, -1, nullptr);
    g_free(css);
    // The caller owns this reference; DialogBoxParamA releases it after taking the style off the
    // screen.
    return provider;
}
