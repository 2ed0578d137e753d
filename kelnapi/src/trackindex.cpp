/*
 * Construction only zeroes the three reserved fields, and destruction adds nothing.
 */
#include <kelnapi/trackindex.h>

CTrackIndex::CTrackIndex() : m_Reserved1(0), m_Reserved2(0), m_Reserved3(0) {}

CTrackIndex::~CTrackIndex() = default;
