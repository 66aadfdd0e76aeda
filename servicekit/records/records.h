// Every reply record of the back-end with its formatter.
#pragma once

#include "servicekit/records/ad_dto.h"
#include "servicekit/records/ad_json.h"
#include "servicekit/records/general_dto.h"
#include "servicekit/records/general_json.h"
#include "servicekit/records/house_ad_dto.h"
#include "servicekit/records/house_ad_json.h"
#include "servicekit/records/incentive_dto.h"
#include "servicekit/records/incentive_json.h"
#include "servicekit/records/message_pack.h"
#include "servicekit/records/message_pack_object_base.h"
#include "servicekit/records/online_json.h"
#include "servicekit/records/rest_data.h"
#include "servicekit/records/user_dto.h"
#include "servicekit/records/user_json.h"
