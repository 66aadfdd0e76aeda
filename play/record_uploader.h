#pragma once

#include "play/play_hooks.h"

// Posts through the back-end's REST client to "/History/" + action; the reply is not read.
class RestRecordUploader : public RecordUploader {
 public:
  void Post(const std::string& action, const Form& form) override;
  std::string GenerateId() const override;
};
