// The database wizard before sources that stop answering: a server, a file on a share, a share whose
// server has gone.
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <wx/app.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "data/DatabaseType.h"
#include "data/ServerTestSupport.h"
#include "data/wizard/DatabasePathCheck.h"
#include "dialogs/DBWizardTestFixture.h"
#include "dialogs/LoadProgressDialog.h"
#include "support/StallingShare.h"

namespace
{
// Presses Cancel in each progress window as it shows, while it lives.
class CancelWhenShown
{
  public:
    CancelWhenShown() { wxTheApp->Bind(wxEVT_SHOW, &CancelWhenShown::OnShow, this); }
    ~CancelWhenShown() { wxTheApp->Unbind(wxEVT_SHOW, &CancelWhenShown::OnShow, this); }
    CancelWhenShown(const CancelWhenShown&) = delete;
    CancelWhenShown& operator=(const CancelWhenShown&) = delete;

    int pressed = 0;

  private:
    void OnShow(wxShowEvent& event)
    {
        event.Skip();
        auto* progress = dynamic_cast<LoadProgressDialog*>(event.GetEventObject());
        if (!progress || !event.IsShown())
            return;
        ++pressed;
        wxCommandEvent click(wxEVT_BUTTON, progress->m_cancelButton->GetId());
        click.SetEventObject(progress->m_cancelButton);
        progress->m_cancelButton->HandleWindowEvent(click);
    }
};

// Waits until `done` holds, checking every 20 ms: what a given-up source does once its source answers
// again happens on its own thread. False after 30 seconds (a hang, not a measure).
bool Eventually(const std::function<bool()>& done)
{
    for (int i = 0; i < 1500; ++i) {
        if (done())
            return true;
        wxMilliSleep(20);
    }
    return done();
}

// Lets the share answer should the test's thread still be in this scope after 30 seconds: a window held
// by the share would otherwise wait for ever. A guard against a hang, not a measure: Answered says whether
// it had to.
class AnswerAfterAHang
{
  public:
    explicit AnswerAfterAHang(StallingShare& share)
    {
        m_thread = std::thread([this, &share] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_left.wait_for(lock, std::chrono::seconds(30), [this] { return m_bLeft; })) {
                m_bAnswered = true;
                share.Answer();
            }
        });
    }
    ~AnswerAfterAHang()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_bLeft = true;
        }
        m_left.notify_one();
        m_thread.join();
    }
    AnswerAfterAHang(const AnswerAfterAHang&) = delete;
    AnswerAfterAHang& operator=(const AnswerAfterAHang&) = delete;

    bool Answered()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_bAnswered;
    }

  private:
    std::mutex m_mutex;
    std::condition_variable m_left;
    bool m_bLeft = false;
    bool m_bAnswered = false;
    std::thread m_thread;
};

// The threads of the process that look at a typed path; counted by name, since the toolkit starts and ends
// threads of its own meanwhile.
int LookingThreads()
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name == DatabasePathCheck::LookingThreadName)
            ++count;
    }
    return count;
}

const wxString GivenUpAfterCancel = wxT("The data source did not answer after Cancel and was given up");

// A server that stops answering during the load: Cancel is answered, the call that does not return is
// given up with the message that says so, and the wizard goes back to the connect step, its button named
// for it again, where Next connects anew. Nothing of the load is kept. Once the server answers again, the
// given-up source closes its connection by itself.
TEST_F(DBWizardTest, AServerThatStopsAnsweringIsGivenUpAndConnectedAgain)
{
    REQUIRE_SERVERS();
    MisbehavingProxy proxy(std::atoi(Env("QUILLON_TEST_PG_PORT").utf8_str()), MisbehavingProxy::Forward);
    ASSERT_TRUE(proxy.Ready());
    Choose(DB_POSTGRESQL);
    Click(dlg->m_nextButton);
    Type(dlg->m_hostText, wxT("127.0.0.1"));
    Type(dlg->m_portText, proxy.Port());
    Type(dlg->m_databaseText, Env("QUILLON_TEST_DB_NAME"));
    Type(dlg->m_userText, Env("QUILLON_TEST_DB_USER"));
    Type(dlg->m_passwordText, Env("QUILLON_TEST_DB_PASSWORD"));
    Click(dlg->m_nextButton);
    ASSERT_EQ(dlg->m_nStep, 2);
    RunQuery(wxT("SELECT id, name FROM items"));
    ASSERT_EQ(bindings.size(), 2u);

    proxy.SetMode(MisbehavingProxy::Silent);
    {
        CancelWhenShown cancel;
        Click(dlg->m_nextButton);
        EXPECT_EQ(cancel.pressed, 1);
    }
    EXPECT_TRUE(MessageHolds(GivenUpAfterCancel));
    EXPECT_NE(dlg->GetReturnCode(), DBWIZARD_FIELDS_LOADED);
    EXPECT_EQ(dlg->m_nStep, 1);
    EXPECT_FALSE(dlg->m_pSource);
    EXPECT_TRUE(dlg->m_hostText->IsShown());
    EXPECT_FALSE(dlg->m_sqlText->IsShown());
    EXPECT_TRUE(dlg->m_nextButton->IsEnabled());
    EXPECT_EQ(dlg->m_nextButton->GetLabel().utf8_string(), "Next");
    for (const ColumnBinding& b : bindings) {
        EXPECT_FALSE(b.bSelected) << b.strColumnName;
        EXPECT_FALSE(b.pPool) << b.strColumnName;
    }

    proxy.SetMode(MisbehavingProxy::Forward);
    EXPECT_TRUE(Eventually([&] { return proxy.OpenLinks() == 0; }));
    messages.clear();
    Click(dlg->m_nextButton);
    EXPECT_EQ(dlg->m_nStep, 2);
    EXPECT_TRUE(dlg->m_pSource);
    EXPECT_TRUE(messages.empty()) << messages[0];
}

// An SQLite file on a share that stops answering while its records are counted: Cancel is answered, the
// read that does not return is given up with the message that says so, and the wizard stays at the query,
// the record count as it was. Once the share answers again the given-up source closes the file by itself,
// and the next run opens it anew and counts.
TEST_F(DBWizardTest, AFileOnAShareThatStopsAnsweringIsGivenUpAndOpenedAgain)
{
    m_file = MakeSQLiteFile();
    StallingShare share(STALLING_SHARE, std::string(m_file.utf8_str()));
    REQUIRE_SHARE(share);
    nTotalRecords = 77;
    Choose(DB_SQLITE);
    Click(dlg->m_nextButton);
    Type(dlg->m_fileText, wxString::FromUTF8(share.Path()));
    Click(dlg->m_nextButton);
    ASSERT_EQ(dlg->m_nStep, 2);

    share.Stall();
    {
        CancelWhenShown cancel;
        RunQuery(wxT("SELECT name FROM items"));
        EXPECT_EQ(cancel.pressed, 1);
    }
    EXPECT_EQ(share.Held(), 1);
    EXPECT_TRUE(MessageHolds(GivenUpAfterCancel));
    EXPECT_EQ(dlg->m_nStep, 2);
    EXPECT_FALSE(dlg->m_pSource);
    EXPECT_TRUE(dlg->m_sqlText->IsShown());
    EXPECT_TRUE(bindings.empty());
    EXPECT_EQ(nTotalRecords, 77);

    share.Answer();
    EXPECT_TRUE(Eventually([&] { return share.Open() == 0; }));
    messages.clear();
    RunQuery(wxT("SELECT name FROM items"));
    EXPECT_EQ(nTotalRecords, 3);
    EXPECT_EQ(bindings.size(), 1u);
    EXPECT_TRUE(messages.empty()) << messages[0];
}

// A file on a share whose server has gone, where even a look at the path waits: the connection is given
// up after Cancel, and neither the look at the path that follows nor one as the path is typed holds the
// window: the line under the path says it does not answer, and Next waits for a path that does. Once the
// share answers again, the given-up source closes the file by itself, and the path typed anew is opened.
TEST_F(DBWizardTest, AShareWhoseServerHasGoneHoldsNeitherTheConnectionNorThePath)
{
    m_file = MakeSQLiteFile();
    StallingShare share(STALLING_SHARE, std::string(m_file.utf8_str()));
    REQUIRE_SHARE(share);
    const wxString path = wxString::FromUTF8(share.Path());
    Choose(DB_SQLITE);
    Click(dlg->m_nextButton);
    Type(dlg->m_fileText, path);
    ASSERT_TRUE(dlg->m_nextButton->IsEnabled());

    share.Silence();
    {
        AnswerAfterAHang guard(share);
        {
            CancelWhenShown cancel;
            Click(dlg->m_nextButton);
            EXPECT_EQ(cancel.pressed, 1);
        }
        Type(dlg->m_fileText, path);
        EXPECT_FALSE(guard.Answered()) << "the window waited on the share";
    }
    EXPECT_GE(share.Held(), 1);
    EXPECT_TRUE(MessageHolds(GivenUpAfterCancel));
    EXPECT_EQ(dlg->m_nStep, 1);
    EXPECT_FALSE(dlg->m_pSource);
    EXPECT_TRUE(dlg->m_fileStatus->IsShown());
    EXPECT_TRUE(dlg->m_fileStatus->GetLabel().Contains(wxT("does not answer")))
        << dlg->m_fileStatus->GetLabel();
    EXPECT_FALSE(dlg->m_nextButton->IsEnabled());

    share.Answer();
    EXPECT_TRUE(Eventually([&] { return share.Open() == 0; }));
    // The look at the path that did not answer ends too, and the window shows its answer by itself.
    EXPECT_TRUE(Eventually([&] {
        wxTheApp->ProcessPendingEvents();
        return !dlg->m_fileStatus->IsShown();
    }));
    messages.clear();
    Type(dlg->m_fileText, path);
    EXPECT_FALSE(dlg->m_fileStatus->IsShown());
    EXPECT_TRUE(dlg->m_nextButton->IsEnabled());
    Click(dlg->m_nextButton);
    EXPECT_EQ(dlg->m_nStep, 2);
    EXPECT_TRUE(messages.empty()) << messages[0];
}

// Keys typed in the path while its share does not answer: one look at a time holds one thread and one
// request of the share, whatever the keys. Once the share answers, the look ends with its thread, the
// window shows by itself that the path typed last is a file, and so it is when typed again.
TEST_F(DBWizardTest, KeysTypedWhileTheShareDoesNotAnswerHoldOneThread)
{
    m_file = MakeSQLiteFile();
    StallingShare share(STALLING_SHARE, std::string(m_file.utf8_str()));
    REQUIRE_SHARE(share);
    const wxString path = wxString::FromUTF8(share.Path());
    Choose(DB_SQLITE);
    Click(dlg->m_nextButton);
    Type(dlg->m_fileText, path);
    ASSERT_TRUE(dlg->m_nextButton->IsEnabled());

    share.Silence();
    {
        AnswerAfterAHang guard(share);
        for (int key = 1; key <= 10; ++key) {
            Type(dlg->m_fileText, key % 2 ? path + wxT("x") : path);
            EXPECT_TRUE(dlg->m_fileStatus->GetLabel().Contains(wxT("does not answer")))
                << dlg->m_fileStatus->GetLabel();
            EXPECT_FALSE(dlg->m_nextButton->IsEnabled());
        }
        EXPECT_EQ(share.Held(), 1);
        EXPECT_EQ(LookingThreads(), 1);
        EXPECT_FALSE(guard.Answered()) << "the window waited on the share";
    }
    share.Answer();
    EXPECT_TRUE(Eventually([&] { return LookingThreads() == 0; }));
    EXPECT_TRUE(Eventually([&] {
        wxTheApp->ProcessPendingEvents();
        return !dlg->m_fileStatus->IsShown();
    }));
    Type(dlg->m_fileText, path);
    EXPECT_FALSE(dlg->m_fileStatus->IsShown());
    EXPECT_TRUE(dlg->m_nextButton->IsEnabled());
}

} // namespace
