// Marks a function that a deliverable exports; each deliverable's export list decides
// what is finally visible.
#pragma once
#define QORV_EXPORT extern "C" __attribute__((visibility("default")))
#define QORV_EXPORT_CLASS __attribute__((visibility("default")))
