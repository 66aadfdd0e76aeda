// The contact form keeps its recipient under a key named after the screen's own class, whatever
// class in the chain the screen derives from.
#include "servicekit/contact_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/store/prefs.h"

namespace {

// These classes are empty on purpose: with no override of their own, a difference in the key can
// come only from the runtime class.
class RegionalContact : public ContactManagerSample {};
class ShopContact : public RegionalContact {};

}  // namespace

namespace shop {
class SupportContact : public ContactManagerSample {};
}  // namespace shop

namespace {

// Each form is held through the base pointer, so the key must follow the object and not the
// declared type. Any enclosing namespace is left out: shop::SupportContact gives
// SupportContact.MailAddressKey.
TEST(ContactManager, TheMailAddressKeyNamesTheScreensOwnClass) {
  const struct {
    const char* name;
    std::unique_ptr<Tarvo::ContactManagerBase> form;
    const char* key;
  } cases[] = {
      {"the sample", std::make_unique<ContactManagerSample>(), "ContactManagerSample.MailAddressKey"},
      {"a subclass of the sample", std::make_unique<RegionalContact>(), "RegionalContact.MailAddressKey"},
      {"two levels down", std::make_unique<ShopContact>(), "ShopContact.MailAddressKey"},
      {"in a namespace", std::make_unique<shop::SupportContact>(), "SupportContact.MailAddressKey"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.form->MailAddressKey(), c.key) << c.name;
}

// With only the sample's key in the store, the subclass falls back to its default address.
TEST(ContactManager, ASubclassDoesNotReadTheSamplesRecipient) {
  store::Prefs::DeleteAll();
  store::Prefs::SetString("ContactManagerSample.MailAddressKey", "sample@example.org");
  RegionalContact regional;
  EXPECT_EQ(regional.MailAddress(), regional._mailAddressDfault);
  regional.SetMailAddress("regional@example.org");
  // After the subclass saves its own address, a fresh sample still reads the old one, so the two
  // keys do not overwrite each other.
  EXPECT_EQ(ContactManagerSample().MailAddress(), "sample@example.org");
  EXPECT_EQ(regional.MailAddress(), "regional@example.org");
  store::Prefs::DeleteAll();
}

}  // namespace
