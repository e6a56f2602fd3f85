#pragma once
// The workflow sign-off data: reads the request document the voucher form sends
// ("<FormSet> <Form wfFormType='..' wfSheetNo ='..' wfParameter3='..' .../> </FormSet>") and
// builds the two reply shapes from the stored approval steps: the array reply of GetKqData and
// the XML text reply of GetWebserviceKqData.

#include "platform/Variant.h"

#include <string>
#include <vector>

namespace vyk::server {

struct SignOffForm {
    std::string formType, sheetNo, parameter3, parameter4;
};

// One approval step: the 13 columns of the array reply, plus the approver's remark.
struct SignOffStep {
    std::vector<std::string> columns;  // 13 entries
    std::string remark;
};

// Raises DispatchError when the text holds no FormSet.
std::vector<SignOffForm> parseSignOffRequest(const std::string& request);

// [count, entry...]; an entry is [programId, formType, sheetNo, parameter3, parameter4] and, when
// the form has steps, a step table [0..12, 0..steps-1].
Variant signOffArrayReply(const std::vector<SignOffForm>& forms,
                          const std::vector<std::vector<SignOffStep>>& steps);

// <FormSet><Form wfFormType=".." wfSheetNo="..">step||step||final</Form>...</FormSet>
std::string signOffXmlReply(const std::vector<SignOffForm>& forms,
                            const std::vector<std::vector<SignOffStep>>& steps);

}  // namespace vyk::server
