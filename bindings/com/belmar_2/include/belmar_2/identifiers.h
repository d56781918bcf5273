// The identifiers of belmar_2's type library, classes and interfaces, fixed once: the
// server registers them and clients create the classes by them.
#pragma once
#include "com/guid.h"

namespace belmar_2 {

// {A50435A6-E5D4-40C6-929C-3C95A14F3FB9}
inline constexpr com::GUID LIBID_BELMAR_2Lib = {
    0xA50435A6, 0xE5D4, 0x40C6, {0x92, 0x9C, 0x3C, 0x95, 0xA1, 0x4F, 0x3F, 0xB9}};

// {991765AB-39FD-4B46-ACF5-CDD0FEDA9699}
inline constexpr com::CLSID CLSID_soft_enc_2 = {
    0x991765AB, 0x39FD, 0x4B46, {0xAC, 0xF5, 0xCD, 0xD0, 0xFE, 0xDA, 0x96, 0x99}};

// {C7AE8420-5F81-40A2-894C-467B2D7A062E}
inline constexpr com::CLSID CLSID_soft_enc_21 = {
    0xC7AE8420, 0x5F81, 0x40A2, {0x89, 0x4C, 0x46, 0x7B, 0x2D, 0x7A, 0x06, 0x2E}};

// {71504413-2714-4721-91A4-97DBD0C98A85}
inline constexpr com::IID IID_Isoft_enc_2 = {
    0x71504413, 0x2714, 0x4721, {0x91, 0xA4, 0x97, 0xDB, 0xD0, 0xC9, 0x8A, 0x85}};

// {68AF57B7-B7E8-4385-9BD6-5616DB096F66}
inline constexpr com::IID IID_Isoft_enc_21 = {
    0x68AF57B7, 0xB7E8, 0x4385, {0x9B, 0xD6, 0x56, 0x16, 0xDB, 0x09, 0x6F, 0x66}};

}  // namespace belmar_2
