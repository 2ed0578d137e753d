/* The C interface of libkelnaspi64.so: ASPI for Win32 requests (SCSI request
 * blocks, SRBs) and SCSI commands for the optical drives, tapes and medium
 * changers of the machine, reached through the kernel's SCSI generic
 * interface. Disks are never offered.
 *
 * Every function may be called from any thread and answers synchronously:
 * SendASPI32Command returns the final status, and a post routine or an event
 * has been notified before it returns. Commands to one device run one at a
 * time.
 *
 * The records are packed on 1-byte boundaries with 8-byte pointers; every
 * offset below is checked at compile time. This header is plain C. */
#ifndef KELNASPI64_KELNASPI64_H
#define KELNASPI64_KELNASPI64_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#define KASPI_ASSERT static_assert
#else
#define KASPI_ASSERT _Static_assert
#endif

/* SRB_Cmd */
#define SC_HA_INQUIRY 0x00
#define SC_GET_DEV_TYPE 0x01
#define SC_EXEC_SCSI_CMD 0x02

/* SRB_Flags. A command that moves data names its direction with exactly one
 * of SRB_DIR_IN and SRB_DIR_OUT; with neither or both it moves no data and
 * SRB_BufLen must be 0. With SRB_POSTING, SRB_PostProc is a routine
 * void (*)(void* srb) called with the SRB once it is complete; otherwise,
 * with SRB_EVENT_NOTIFY, SRB_PostProc holds an eventfd descriptor
 * ((void*)(intptr_t)fd) to which 1 is added once it is complete. */
#define SRB_POSTING 0x01
#define SRB_DIR_IN 0x08
#define SRB_DIR_OUT 0x10
#define SRB_EVENT_NOTIFY 0x40

/* SRB_Status and the results of SendASPI32Command */
#define SS_PENDING 0x00
#define SS_COMP 0x01
#define SS_ERR 0x04
#define SS_INVALID_CMD 0x80
#define SS_INVALID_HA 0x81
#define SS_NO_DEVICE 0x82
#define SS_INVALID_SRB                                                                             \
  0xE0 /* a command block of 0 or more than 16 bytes, data without a direction, a length without a \
          buffer */
#define SS_ASPI_IS_BUSY 0xE5
#define SS_NO_ADAPTERS 0xE8

/* SRB_HaStat */
#define HASTAT_OK 0x00
#define HASTAT_COMMAND_TIMEOUT 0x0B /* the command ran past its time-out */
#define HASTAT_BUS_RESET 0x0E
#define HASTAT_PARITY_ERROR 0x0F
#define HASTAT_SEL_TO 0x11 /* the request did not reach the device, or it did not answer */
#define HASTAT_BUS_FREE 0x13

#pragma pack(push, 1)

typedef struct {
  uint8_t SRB_Cmd;
  uint8_t SRB_Status;
  uint8_t SRB_HaId;
  uint8_t SRB_Flags;
  uint32_t SRB_Hdr_Rsvd;
} SRB_Header;

typedef struct {
  uint8_t SRB_Cmd; /* SC_HA_INQUIRY */
  uint8_t SRB_Status;
  uint8_t SRB_HaId;
  uint8_t SRB_Flags;
  uint32_t SRB_Hdr_Rsvd;
  uint8_t HA_Count;
  uint8_t HA_SCSI_ID;
  uint8_t HA_ManagerId[16];
  uint8_t HA_Identifier[16];
  /* 0-1 buffer alignment mask, 2 residual byte support, 3 maximum targets,
   * 4-7 maximum transfer length in bytes */
  uint8_t HA_Unique[16];
  uint16_t HA_Rsvd1;
} SRB_HAInquiry;

typedef struct {
  uint8_t SRB_Cmd; /* SC_GET_DEV_TYPE */
  uint8_t SRB_Status;
  uint8_t SRB_HaId;
  uint8_t SRB_Flags;
  uint32_t SRB_Hdr_Rsvd;
  uint8_t SRB_Target;
  uint8_t SRB_Lun;
  uint8_t SRB_DeviceType;
  uint8_t SRB_Rsvd1;
} SRB_GDEVBlock;

typedef struct {
  uint8_t SRB_Cmd; /* SC_EXEC_SCSI_CMD */
  uint8_t SRB_Status;
  uint8_t SRB_HaId;
  uint8_t SRB_Flags;
  uint32_t SRB_Hdr_Rsvd;
  uint8_t SRB_Target;
  uint8_t SRB_Lun;
  uint16_t SRB_Rsvd1;
  uint32_t SRB_BufLen;
  uint8_t* SRB_BufPointer;
  uint8_t SRB_SenseLen; /* sense bytes wanted; at most 16 are returned */
  uint8_t SRB_CDBLen;   /* 1 to 16 */
  uint8_t SRB_HaStat;
  uint8_t SRB_TargStat;
  void* SRB_PostProc;
  uint8_t SRB_Rsvd2[8];
  uint8_t SRB_Rsvd3[16];
  uint8_t CDBByte[16];
  uint8_t SenseArea[16];
} SRB_ExecSCSICmd;

#pragma pack(pop)

KASPI_ASSERT(sizeof(void*) == 8, "the records are laid out for 64-bit code");
KASPI_ASSERT(sizeof(SRB_Header) == 8, "SRB_Header");
KASPI_ASSERT(offsetof(SRB_Header, SRB_Hdr_Rsvd) == 4, "SRB_Header");

KASPI_ASSERT(sizeof(SRB_HAInquiry) == 60, "SRB_HAInquiry");
KASPI_ASSERT(offsetof(SRB_HAInquiry, SRB_Status) == 1, "SRB_HAInquiry");
KASPI_ASSERT(offsetof(SRB_HAInquiry, SRB_HaId) == 2, "SRB_HAInquiry");
KASPI_ASSERT(offsetof(SRB_HAInquiry, SRB_Flags) == 3, "SRB_HAInquiry");
KASPI_ASSERT(offsetof(SRB_HAInquiry, SRB_Hdr_Rsvd) == 4, "SRB_HAInquiry");
KASPI_ASSERT(offsetof(SRB_HAInquiry, HA_Count) == 8, "SRB_HAInquiry");
KASPI_ASSERT(offsetof(SRB_HAInquiry, HA_SCSI_ID) == 9, "SRB_HAInquiry");
KASPI_ASSERT(offsetof(SRB_HAInquiry, HA_ManagerId) == 10, "SRB_HAInquiry");
KASPI_ASSERT(offsetof(SRB_HAInquiry, HA_Identifier) == 26, "SRB_HAInquiry");
KASPI_ASSERT(offsetof(SRB_HAInquiry, HA_Unique) == 42, "SRB_HAInquiry");
KASPI_ASSERT(offsetof(SRB_HAInquiry, HA_Rsvd1) == 58, "SRB_HAInquiry");

KASPI_ASSERT(sizeof(SRB_GDEVBlock) == 12, "SRB_GDEVBlock");
KASPI_ASSERT(offsetof(SRB_GDEVBlock, SRB_Target) == 8, "SRB_GDEVBlock");
KASPI_ASSERT(offsetof(SRB_GDEVBlock, SRB_Lun) == 9, "SRB_GDEVBlock");
KASPI_ASSERT(offsetof(SRB_GDEVBlock, SRB_DeviceType) == 10, "SRB_GDEVBlock");
KASPI_ASSERT(offsetof(SRB_GDEVBlock, SRB_Rsvd1) == 11, "SRB_GDEVBlock");

KASPI_ASSERT(sizeof(SRB_ExecSCSICmd) == 92, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, SRB_Target) == 8, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, SRB_Lun) == 9, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, SRB_Rsvd1) == 10, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, SRB_BufLen) == 12, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, SRB_BufPointer) == 16, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, SRB_SenseLen) == 24, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, SRB_CDBLen) == 25, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, SRB_HaStat) == 26, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, SRB_TargStat) == 27, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, SRB_PostProc) == 28, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, SRB_Rsvd2) == 36, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, SRB_Rsvd3) == 44, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, CDBByte) == 60, "SRB_ExecSCSICmd");
KASPI_ASSERT(offsetof(SRB_ExecSCSICmd, SenseArea) == 76, "SRB_ExecSCSICmd");

/* (SS_COMP << 8) | the adapter count; SS_NO_ADAPTERS << 8 when there is no
 * adapter. The first call of any function lists the devices. */
uint32_t GetASPI32SupportInfo(void);

/* Runs one SRB (SRB_HAInquiry, SRB_GDEVBlock or SRB_ExecSCSICmd, by its
 * SRB_Cmd) and returns its final status: SS_ERR for a null pointer,
 * SS_INVALID_CMD (the SRB untouched) for an unknown SRB_Cmd, SS_ASPI_IS_BUSY
 * when the device stayed busy with another thread's command for 300 s. */
uint32_t SendASPI32Command(void* srb);

/* The device's drive letter: always 0 here (devices are named by their
 * nodes, not by letters). */
uint32_t KASPIGetDriveLetter(int adapter, int target, int lun);

/* The largest transfer in bytes the device takes in one command (its queue's
 * limit, at most 0x10000); 0x10000 for an unknown device. */
uint32_t KASPIGetMaxTransferSize(int adapter, int target, int lun);

/* 0; 1 for an unknown device. The kernel follows media changes itself. */
uint32_t KASPINotifyMediaChange(int adapter, int target, int lun);

/* With block non-zero, claims the drive's block node exclusively (O_EXCL),
 * keeping mounts and other exclusive openers (recording programs, the
 * desktop's disk service) away until it is called with 0. Commands of this
 * library still go through. 0 (also when the claim is refused, for example
 * while the disc is mounted); 1 for an unknown device. */
uint32_t KASPIBlockDevice(int adapter, int target, int lun, int block);

/* Sets the time-out of the device's later commands and returns the one in
 * effect: 0 restores the default of 600 s; values above 4294967 s (the most
 * the kernel's millisecond field holds) are cut to that. 0xFFFFFFFF for an
 * unknown device. */
uint32_t KASPISetTimeout(int adapter, int target, int lun, uint32_t seconds);

/* Lists the devices again, adding the ones that appeared (a device listed
 * once stays with its numbers); the adapter count, 0 when the devices
 * cannot be listed. */
uint32_t InstallDevices(void);

#ifdef __cplusplus
}
#endif

#endif /* KELNASPI64_KELNASPI64_H */
