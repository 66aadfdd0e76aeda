// Where the stand-ins keep their files for people to read: the same game folder as the store's.
#pragma once

#include "platform/store/data_folder.h"

namespace sdk {

using store::DataFolder;

}  // namespace sdk
