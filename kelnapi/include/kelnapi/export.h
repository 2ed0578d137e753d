#pragma once
// Marks the classes that libkelnapi exports; everything else stays inside.
#define KELNAPI_EXPORT __attribute__((visibility("default")))
