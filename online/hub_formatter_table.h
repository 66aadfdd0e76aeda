// The hub's records take their places in the app's generated formatter table, so code that
// holds only a type can ask for the hub records' formatters like any other record's.
#pragma once

namespace ServiceDefinition {

// Enters the rows once; later calls do nothing.
void EnterHubFormatters();

}  // namespace ServiceDefinition
