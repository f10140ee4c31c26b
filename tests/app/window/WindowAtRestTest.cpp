// The main window at 1024 x 768 as a user leaves it and moves through it: at rest it takes no processor
// time, whatever panel the properties area shows, and switching views, changing panels, scrolling a
// panel and moving through its choosers with the keys draw no complaint from GTK about the program's
// widgets.

#include <functional>
#include <gtk/gtk.h>
#include <sys/resource.h>
#include <wx/app.h>
#include <wx/bmpcbox.h>

#include "PanelTestHost.h"
#include "app/window/FrameFixture.h"
#include "objects/CBarcode.h"
#include "objects/CPicture.h"
#include "objects/CTruetypeFont.h"
#include "support/EventLoop.h"
#include "support/ToolkitMessages.h"

namespace
{

// Processor time of this process so far, in seconds.
double ProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One step of the mouse wheel over the window, as GTK receives it from the X server.
void WheelStep(wxWindow* window, GdkScrollDirection direction)
{
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(window->GTKGetDrawingWindow()));
    event->scroll.direction = direction;
    event->scroll.x = 40;
    event->scroll.y = 40;
    event->scroll.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event,
                         gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// A key pressed and let go while the window has the keyboard, as GTK receives it from the X server.
void KeyStroke(wxWindow* window, guint keyval)
{
    GdkDisplay* display = gdk_display_get_default();
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window =
            GDK_WINDOW(g_object_ref(gtk_widget_get_window(wxGetTopLevelParent(window)->GetHandle())));
        event->key.keyval = keyval;
        event->key.hardware_keycode = count > 0 ? keys[0].keycode : 0;
        event->key.time = GDK_CURRENT_TIME;
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    g_free(keys);
}

class WindowAtRestTest : public FrameTest
{
  protected:
    WindowAtRestTest()
    {
        Build();
        m_frame->SetSize(0, 0, 1024, 768);
        m_frame->Show();
        RunEventLoop(300);
    }

    // Wheel steps down over the properties area until it scrolls no further, then up to its top again.
    void ScrollThroughThePanel()
    {
        wxScrolledWindow* area = m_frame->m_propertyScroller;
        for (GdkScrollDirection direction : {GDK_SCROLL_DOWN, GDK_SCROLL_UP}) {
            int previous = -1, now = 0;
            for (int step = 0; step < 100 && now != previous; ++step) {
                previous = now;
                WheelStep(area, direction);
                RunEventLoop(20);
                area->GetViewStart(nullptr, &now);
            }
        }
    }
};

// Each panel shown is given a second to settle, then the window is left alone for three seconds (or more,
// on a busy machine); the loop waits for events meanwhile and takes next to no processor time: about 10 ms
// on a quiet machine. The bound, 150 ms, is far above that and far below what a window that keeps itself
// busy takes in those seconds: a core's worth on a quiet machine, a fair share of one on a busy one.
TEST_F(WindowAtRestTest, TheWindowTakesNoProcessorTimeAtRestWhateverPanelItShows)
{
    const std::pair<const char*, std::function<void()>> panels[] = {
        {"text",
         [this] {
             SelectOnly(
                 std::make_unique<CTruetypeFont>(LabelPoint(0.3, 0.3), wxT("DejaVu Sans"), 12, wxT("rest")));
         }},
        {"picture", [this] { SelectOnly(std::make_unique<CPicture>(LabelPoint(0.5, 0.5), 1.0, 0.5)); }},
    };
    for (const auto& [name, show] : panels) {
        show();
        RunEventLoop(1000);
        const double before = ProcessorSeconds();
        RunEventLoop(3000);
        EXPECT_LT(ProcessorSeconds() - before, 0.15) << name << " panel";
    }
}

// Sheet and label views back and forth, the panels of each kind of object, a symbology whose rows come
// and go, the wheel through panels with hidden rows and the keys through the choosers: GTK says nothing.
TEST_F(WindowAtRestTest, ViewsPanelsAndScrollingDrawNoComplaintFromGtk)
{
    ToolkitMessages messages;
    wxCommandEvent click(wxEVT_BUTTON);
    for (int round = 0; round < 2; ++round) {
        m_frame->OnSheetView(click);
        RunEventLoop(100);
        ScrollThroughThePanel();
        m_frame->OnLabelView(click);
        RunEventLoop(100);
    }
    SelectOnly(std::make_unique<CTruetypeFont>(LabelPoint(0.3, 0.3), wxT("DejaVu Sans"), 12, wxT("quiet")));
    RunEventLoop(100);
    SelectOnly(std::make_unique<CPicture>(LabelPoint(0.5, 0.5), 1.0, 0.5));
    RunEventLoop(100);
    SelectOnly(std::make_unique<CBarcode>(LabelPoint(0.2, 0.2), SYMBOLOGY_CODE128, wxT("QS-1")));
    RunEventLoop(100);
    ScrollThroughThePanel();
    // Another symbology through the panel's chooser: other rows show.
    auto choosers = FindAll<wxBitmapComboBox>(m_frame->m_propertyPanel);
    ASSERT_EQ(choosers.size(), 1u);
    ChooseCaption(choosers[0], wxT("QRCode"));
    RunEventLoop(100);
    ScrollThroughThePanel();
    // The arrow keys move through a chooser's items: the QR Code's options change, and then the
    // symbology itself.
    auto* barcode = static_cast<CBarcode*>(m_frame->m_objects[0].get());
    const int level = barcode->m_option1;
    auto press = [](wxWindow* chooser) {
        chooser->SetFocus();
        RunEventLoop(50);
        KeyStroke(chooser, GDK_KEY_Down);
        RunEventLoop(50);
    };
    for (wxComboBox* chooser : FindAll<wxComboBox>(m_frame->m_propertyPanel))
        if (chooser != choosers[0] && chooser->IsShownOnScreen())
            press(chooser);
    EXPECT_NE(barcode->m_option1, level);
    press(choosers[0]);
    EXPECT_EQ(barcode->GetSymbology(), SYMBOLOGY_DATA_MATRIX);
    m_frame->OnSheetView(click);
    RunEventLoop(100);
    m_frame->ShowTableProperties();
    RunEventLoop(100);
    EXPECT_TRUE(messages.Messages().empty()) << ::testing::PrintToString(messages.Messages());
}

} // namespace
