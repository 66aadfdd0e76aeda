// Deleting the account from the options, against the real back-end.
#include <gtest/gtest.h>

#include "frame/widgets/dialog_display.h"
#include "platform/engine/load_hooks.h"
#include "scenes/account_deletion_scene.h"
#include "servicekit/account_deletion_manager.h"
#include "tests/play/services_fixture.h"

namespace {

using Fernhollow::AccountDeletionManager;

// After each deletion the tests compare what the device still stores, the request flag and the
// back-end's users table, since one can change without the others.
class AccountDeletionTest : public ServicesTest {
 protected:
  // Returns straight after the last click without stepping a frame, so callers can still look at
  // the request while it is pending. An ASSERT that fails in here leaves only this helper; the
  // calling test is marked failed but runs on.
  void OpenAndConfirm() {
    OpenFromOptions("AccountDeletionButton", scenes::kAccountDeletion);
    ASSERT_TRUE(Click("DeleteAccountButton"));
    harness->Step(40);
    ASSERT_TRUE(dialog_display::IsOpen(harness->Find("ConfirmDialog")));
    ASSERT_TRUE(Click("DeleteYes"));
  }
  bool Shown(const std::string& dialog) { return dialog_display::IsOpen(harness->Find(dialog)); }
  // Looked up afresh on each call and null once the scene has been left, which the tests with a
  // departed screen rely on.
  AccountDeletionManager* Screen() { return harness->FindAny<AccountDeletionManager>(); }
};

TEST_F(AccountDeletionTest, SuccessErasesEveryKeyAndTheNextStartRegistersAnew) {
  Boot();
  const std::string id = Register();
  ASSERT_FALSE(id.empty());
  // Any value but 0 would do: the count reads 0 once the store is erased, so a count left at 0
  // would prove nothing.
  SaveData::SetPlayCount(7);
  store::Prefs::Save();
  OpenAndConfirm();
  EXPECT_TRUE(AccountDeletionManagerBase::IsRequested());  // stored before anything is sent
  ASSERT_TRUE(StepUntil([&] { return Shown("CompleteDialog"); }));
  harness->Step(60);
  EXPECT_FALSE(Shown("ConfirmDialog"));
  EXPECT_FALSE(harness->Find("Loading"));
  EXPECT_FALSE(store::Prefs::HasKey(Tarvo::User::GenerateIdKey));
  // The flag's key must be gone altogether, not merely hold false: it is erased along with the
  // rest of the store.
  EXPECT_FALSE(store::Prefs::HasKey(AccountDeletionManagerBase::IsRequestedKey));
  EXPECT_EQ(SaveData::PlayCount(), 0);
  EXPECT_EQ(backend->server->GetStore().Count("users"), 0);

  // The erased store is on disk: the next start finds no id and registers a new user.
  store::Prefs::Close();
  // Closing and opening the same file makes the checks below read what was written to disk, not
  // values still held in memory.
  store::Prefs::Open(backend->dir / "prefs.dat");
  EXPECT_EQ(Tarvo::User::GenerateId(), "");
  const std::string next = Register();
  EXPECT_FALSE(next.empty());
  EXPECT_NE(next, id);

  ASSERT_TRUE(Click("QuitButton"));
  harness->Step(1);
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(AccountDeletionTest, WithoutNetworkTheErrorDialogOpensAndNothingIsErased) {
  Boot();
  const std::string id = Register();
  Online(false);
  OpenAndConfirm();
  EXPECT_TRUE(AccountDeletionManagerBase::IsRequested());
  // Checked before any frame is stepped, while the failure has not yet been handled; 12 frames
  // later the loading sign must be gone.
  EXPECT_TRUE(harness->Find("Loading"));
  harness->Step(12);
  EXPECT_TRUE(Shown("CommunicationErrorDialog"));
  EXPECT_FALSE(AccountDeletionManagerBase::IsRequested());
  EXPECT_FALSE(harness->Find("Loading"));
  // The id here and the row on the server must both survive, or the player would be left with an
  // account on one side only.
  EXPECT_EQ(Tarvo::User::GenerateId(), id);
  EXPECT_EQ(backend->server->GetStore().Count("users"), 1);

  // Closed, the player may try again once the network is back.
  ASSERT_TRUE(Click("ErrorClose"));
  harness->Step(60);
  Online(true);
  // The deletion screen is still open after the error, so this goes straight to its button rather
  // than through OpenAndConfirm, which starts from the options.
  ASSERT_TRUE(Click("DeleteAccountButton"));
  harness->Step(40);
  ASSERT_TRUE(Click("DeleteYes"));
  ASSERT_TRUE(StepUntil([&] { return Shown("CompleteDialog"); }));
  EXPECT_EQ(backend->server->GetStore().Count("users"), 0);
}

TEST_F(AccountDeletionTest, AnErrorTextIsAFailureAndKeepsTheStore) {
  Boot();
  SaveData::SetPlayCount(3);  // no user id: the back-end answers "no user id"
  OpenAndConfirm();
  ASSERT_TRUE(StepUntil([&] { return Shown("CommunicationErrorDialog"); }));
  EXPECT_FALSE(AccountDeletionManagerBase::IsRequested());
  // The server did answer here, so this failure is told by the reply's text and not by a missing
  // connection. The count of 3 shows that such a reply erases nothing.
  EXPECT_EQ(SaveData::PlayCount(), 3);
  EXPECT_TRUE(log.Contains("\nError:no user id"));
}

TEST_F(AccountDeletionTest, TheDeleteButtonIsIgnoredWhileARequestIsPending) {
  Boot();
  Register();
  Online(false);
  OpenFromOptions("AccountDeletionButton", scenes::kAccountDeletion);
  AccountDeletionManager* screen = Screen();
  ASSERT_NE(screen, nullptr);
  // The handler is called directly, without the confirmation dialog, so that the second call
  // reaches the screen while the first request is still pending.
  screen->OnClickDeleteButton();
  EXPECT_TRUE(screen->requesting());
  screen->OnClickDeleteButton();
  harness->Step(12);
  EXPECT_FALSE(screen->requesting());
  // Each request sent leaves one such entry even when it fails, so a count of 1 shows that the
  // second call sent nothing.
  EXPECT_EQ(log.Count("/Android/User/DeleteAccount\nResponseCode:"), 1);
}

TEST_F(AccountDeletionTest, AReplyAfterTheScreenHasGoneStillErases) {
  Boot();
  Register();
  SaveData::SetPlayCount(5);
  OpenAndConfirm();
  // The reply is on its way while the player leaves.
  engine::SceneManager::LoadScene(scenes::kTitle);
  harness->Step(2);
  // Asserted before waiting, so that the erasing below cannot be the work of a screen that is
  // still alive.
  ASSERT_EQ(Screen(), nullptr);
  // Both conditions are needed: the server drops its row before the reply has been handled here,
  // so waiting for the row alone could read the play count too early.
  ASSERT_TRUE(StepUntil([&] { return backend->server->GetStore().Count("users") == 0 && !store::Prefs::HasKey(Tarvo::User::GenerateIdKey); }));
  EXPECT_EQ(SaveData::PlayCount(), 0);
}

TEST_F(AccountDeletionTest, AFailureAfterTheScreenHasGoneStillClearsTheFlag) {
  Boot();
  Register();
  Online(false);
  OpenAndConfirm();
  engine::SceneManager::LoadScene(scenes::kTitle);
  harness->Step(14);
  ASSERT_EQ(Screen(), nullptr);
  // A flag left set would make the next start erase the whole store, as the next test shows,
  // although the account still exists.
  EXPECT_FALSE(AccountDeletionManagerBase::IsRequested());
  EXPECT_FALSE(Tarvo::User::GenerateId().empty());
}

// The back key closes the top-most open dialog and only that; while the request runs it does
// nothing, and the screen's way back leads to the options once no dialog is open.
TEST_F(AccountDeletionTest, TheBackKeyClosesTheOpenDialogOnly) {
  Boot();
  Register();
  OpenFromOptions("AccountDeletionButton", scenes::kAccountDeletion);
  ASSERT_TRUE(Click("DeleteAccountButton"));
  harness->Step(40);
  ASSERT_TRUE(Shown("ConfirmDialog"));
  harness->PressBackKey();
  harness->Step(60);
  EXPECT_FALSE(Shown("ConfirmDialog"));
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kAccountDeletion);
  EXPECT_FALSE(AccountDeletionManagerBase::IsRequested());

  // Without network the error lies over the question: one key each.
  Online(false);
  ASSERT_TRUE(Click("DeleteAccountButton"));
  harness->Step(40);
  ASSERT_TRUE(Click("DeleteYes"));
  harness->PressBackKey();  // while the request runs
  harness->Step(12);
  ASSERT_TRUE(Shown("CommunicationErrorDialog"));
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kAccountDeletion);
  harness->PressBackKey();
  harness->Step(60);
  EXPECT_FALSE(Shown("CommunicationErrorDialog"));
  EXPECT_TRUE(Shown("ConfirmDialog"));
  harness->PressBackKey();
  harness->Step(60);
  EXPECT_FALSE(Shown("ConfirmDialog"));
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kAccountDeletion);
  EXPECT_FALSE(SceneLoader::IsActive());

  harness->PressBackKey();
  ASSERT_TRUE(Reach(scenes::kOption));
}

// After "Your account has been deleted" neither the back key nor the way back leads into the
// game on the erased store; only quitting is left.
TEST_F(AccountDeletionTest, AfterTheDeletionNothingLeadsBackIntoTheGame) {
  Boot();
  Register();
  OpenAndConfirm();
  ASSERT_TRUE(StepUntil([&] { return Shown("CompleteDialog"); }));
  harness->Step(60);
  for (int i = 0; i < 3; ++i) {
    harness->PressBackKey();
    harness->Step(60);
  }
  EXPECT_TRUE(Tap("BackButton"));
  harness->Step(60);
  EXPECT_EQ(harness->ActiveSceneName(), scenes::kAccountDeletion);
  EXPECT_FALSE(SceneLoader::IsActive());
  EXPECT_TRUE(Shown("CompleteDialog"));
  EXPECT_FALSE(store::Prefs::HasKey(Tarvo::User::GenerateIdKey));
  ASSERT_TRUE(Click("QuitButton"));
  EXPECT_TRUE(engine::Application::quitRequested());
}

TEST_F(AccountDeletionTest, APendingFlagOnDiskErasesTheStoreBeforeTheFirstScene) {
  store::Prefs::SetString(Tarvo::User::GenerateIdKey, "0123456789abcdef0123456789abcdef");
  SaveData::SetPlayCount(9);
  AccountDeletionManagerBase::SetIsRequested(true);  // saved: the run ended before the reply
  store::Prefs::Close();
  store::Prefs::Open(backend->dir / "prefs.dat");
  ASSERT_TRUE(AccountDeletionManagerBase::IsRequested());

  harness = std::make_unique<test_support::Harness>();
  // Stays empty if the scene is never built, which tells "the scene did not run" apart from "the
  // scene ran and saw no id".
  std::optional<bool> idSeenByFirstScene;
  engine::SceneManager::RegisterScene("First", 0, [&] { idSeenByFirstScene = store::Prefs::HasKey(Tarvo::User::GenerateIdKey); });
  // Has to come before Boot, because the hook does its work ahead of the first scene.
  AccountDeletionManagerBase::RegisterLoadHook();
  harness->Boot("First");
  ASSERT_TRUE(idSeenByFirstScene.has_value());
  EXPECT_FALSE(*idSeenByFirstScene);
  EXPECT_EQ(SaveData::PlayCount(), 0);
  EXPECT_FALSE(AccountDeletionManagerBase::IsRequested());

  // Opened once more to show that the erasing itself reached the disk; otherwise the old id would
  // come back at the following start.
  store::Prefs::Close();
  store::Prefs::Open(backend->dir / "prefs.dat");
  EXPECT_FALSE(store::Prefs::HasKey(Tarvo::User::GenerateIdKey));
}

}  // namespace
