// Everything of the reactive layer in one include.
#pragma once

#include "platform/rx/frame_sources.h"
#include "platform/rx/observable.h"
#include "platform/rx/subject.h"
#include "platform/rx/subscription.h"
