/*
 * Implements the test host's side of PanelHost and the free helpers that drive the panels without
 * an event loop. The constructor shows a frame whose panel, with a vertical sizer, is the
 * properties area the panels build into. The host's callbacks act on the public `design`,
 * `selected` and `bindings` fields: a conversion looks up the selected object and hands the new
 * object to ReplaceObject, which clears the area before swapping. The helpers set a control's
 * value, build the event the toolkit would send, and dispatch it straight to the control, so
 * handlers run at once. The finders walk the window tree in creation order.
 */
#include "PanelTestHost.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/fontdata.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/tglbtn.h>

#include "data/bound/CBarcodeWithDataSource.h"
#include "data/bound/CTTFWithDatasource.h"
#include "panels/PanelRows.h"
#include "panels/logic/BoundObjectConversion.h"
#include "support/WindowPicture.h"

// The frame is 480 by 1000 and shown at once, so the panels built into `area` lay out, and
// SaveScreenshot captures them, at a fixed size.
PanelTestHost::PanelTestHost()
{
    m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Panel test"), wxDefaultPosition, wxSize(480, 1000));
    area = new wxPanel(m_frame);
    area->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_frame->Show();
}

PanelTestHost::~PanelTestHost()
{
    // The panel goes before the objects its handlers hold.
    ResetPropertyArea(area);
    // Destroy only marks the frame for deletion at idle time, which tests never reach: hide it too.
    m_frame->Hide();
    m_frame->Destroy();
    wxTheApp->ProcessPendingEvents();
    // The host owns the copy ChooseFont made; deleting null when no dialog was asked for does
    // nothing.
    delete lastFontPreset;
}

// Stores the text first, because GetMPfromFormula rebuilds the barcode's data from `m_formula`
// against the current column bindings.
void PanelTestHost::SetBarcodeFormula(CBarcodeWithDataSource& barcode, const wxString& formula)
{
    barcode.m_formula = formula;
    barcode.GetMPfromFormula(bindings);
}

// Clears the properties area before touching the design, since the panel's handlers point at the
// object that is about to be freed. The object is matched by address: a replacement takes its
// slot, so its index, and with it `selected`, stays valid, while a null replacement erases it. The
// loop returns right after the change, so the erased iterator is never advanced. An object not in
// the design changes nothing, though the area is still cleared.
void PanelTestHost::ReplaceObject(CObject* object, std::unique_ptr<CObject> replacement)
{
    ResetPropertyArea(area);
    for (auto it = design.begin(); it != design.end(); ++it) {
        if (it->get() != object)
            continue;
        if (replacement)
            *it = std::move(replacement);
        else
            design.erase(it);
        return;
    }
}

// An out-of-range selection, or a selected object of another class, does nothing; this is why the
// toggle only relabels itself in that case.
void PanelTestHost::ConvertSelectedTextToBarcode()
{
    if (selected < 0 || selected >= static_cast<int>(design.size()))
        return;
    if (auto* text = dynamic_cast<CTTFWithDatasource*>(design[selected].get()))
        ReplaceObject(text, BarcodeFromBoundText(*text));
}

void PanelTestHost::ConvertSelectedBarcodeToText()
{
    if (selected < 0 || selected >= static_cast<int>(design.size()))
        return;
    if (auto* barcode = dynamic_cast<CBarcodeWithDataSource*>(design[selected].get()))
        ReplaceObject(barcode, TextFromBoundBarcode(*barcode));
}

// Keeps a copy of the preset so a test can see what the panel offered, replacing the previous
// copy. An empty `fontAnswer` acts as Cancel: the result is false and `faceName` is left as it
// was.
bool PanelTestHost::ChooseFont(const wxFontData& preset, wxString& faceName)
{
    delete lastFontPreset;
    lastFontPreset = new wxFontData(preset);
    if (fontAnswer.empty())
        return false;
    faceName = fontAnswer;
    return true;
}

// Sends the event through the button's own handler chain with its id, so handlers bound to the
// button or to that id on a parent run before this returns.
void Click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->HandleWindowEvent(event);
}

void Toggle(wxWindow* toggle, bool pressed)
{
    // The value is set before the event is sent, because a handler may read the control instead of
    // the event's int.
    static_cast<wxToggleButton*>(toggle)->SetValue(pressed);
    wxCommandEvent event(wxEVT_TOGGLEBUTTON, toggle->GetId());
    event.SetEventObject(toggle);
    event.SetInt(pressed ? 1 : 0);
    toggle->HandleWindowEvent(event);
}

void Check(wxWindow* box, bool checked)
{
    static_cast<wxCheckBox*>(box)->SetValue(checked);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(checked ? 1 : 0);
    box->HandleWindowEvent(event);
}

void Choose(wxWindow* chooser, int item)
{
    auto* combo = static_cast<wxComboBox*>(chooser);
    combo->SetSelection(item);
    wxCommandEvent event(wxEVT_COMBOBOX, chooser->GetId());
    event.SetEventObject(chooser);
    event.SetInt(item);
    chooser->HandleWindowEvent(event);
}

// Matches the caption exactly and case-sensitively; a missing caption fails the running test and
// returns without choosing.
void ChooseCaption(wxWindow* chooser, const wxString& caption)
{
    const int item = static_cast<wxComboBox*>(chooser)->FindString(caption, true);
    ASSERT_GE(item, 0) << caption;
    Choose(chooser, item);
}

void PressEnter(wxTextCtrl* box, const wxString& text)
{
    // ChangeValue sends no text event, so only the Enter event below reaches the panel's handlers.
    box->ChangeValue(text);
    wxCommandEvent event(wxEVT_TEXT_ENTER, box->GetId());
    event.SetEventObject(box);
    event.SetString(text);
    box->HandleWindowEvent(event);
}

void LoseFocus(wxWindow* window)
{
    // Only the event is sent: keyboard focus does not move.
    wxFocusEvent event(wxEVT_KILL_FOCUS, window->GetId());
    event.SetEventObject(window);
    window->HandleWindowEvent(event);
}

void SelectRadio(wxWindow* button)
{
    static_cast<wxRadioButton*>(button)->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, button->GetId());
    event.SetEventObject(button);
    event.SetInt(1);
    button->HandleWindowEvent(event);
}

wxWindow* FindLabelled(wxWindow* area, const wxString& label)
{
    return wxWindow::FindWindowByLabel(label, area);
}

namespace
{
// Every window under the root, depth first in creation order.
void Flatten(wxWindow* root, std::vector<wxWindow*>& all)
{
    for (wxWindow* child : root->GetChildren()) {
        all.push_back(child);
        Flatten(child, all);
    }
}

// Returns the first window of class T that comes after the first static text labelled `caption` in
// depth-first creation order, with an empty `label` taking any. The caption itself is never a
// match, because the `continue` skips it. If the caption's row holds no T, the search runs on into
// later rows.
template <class T> T* AfterCaption(wxWindow* area, const wxString& caption, const wxString& label)
{
    std::vector<wxWindow*> all;
    Flatten(area, all);
    bool seen = false;
    for (wxWindow* window : all) {
        if (!seen) {
            seen = window->GetLabel() == caption && window->GetParent() != nullptr &&
                   dynamic_cast<wxStaticText*>(window) != nullptr;
            continue;
        }
        if (auto* match = dynamic_cast<T*>(window))
            if (label.empty() || window->GetLabel() == label)
                return match;
    }
    return nullptr;
}
} // namespace

wxTextCtrl* BoxAfter(wxWindow* area, const wxString& caption)
{
    return AfterCaption<wxTextCtrl>(area, caption, wxString());
}

wxWindow* ButtonAfter(wxWindow* area, const wxString& caption, const wxString& label)
{
    return AfterCaption<wxButton>(area, caption, label);
}

bool Visible(wxWindow* window, wxWindow* area)
{
    // Checks the window and each parent up to, but not including, the area; a null window is not
    // visible.
    for (wxWindow* w = window; w && w != area; w = w->GetParent())
        if (!w->IsShown())
            return false;
    return window != nullptr;
}

void PumpEvents()
{
    // Drains GTK's queue first, then wx's pending events, which GTK events may have queued.
    while (gtk_events_pending())
        gtk_main_iteration();
    wxTheApp->ProcessPendingEvents();
}

void SaveScreenshot(PanelTestHost& host, const std::string& name)
{
    host.area->Layout();
    host.m_frame->Refresh();
    host.m_frame->Update();
    // Fifty rounds of pumping with 10 ms pauses give about half a second for drawing to reach the
    // screen before the capture.
    for (int i = 0; i < 50; ++i) {
        PumpEvents();
        wxMilliSleep(10);
    }
    SaveScreenshot(host.area, wxString::FromUTF8(name));
}
