/*
 * Turns the current scenario record and the ration table into the constants EvaluateAtSalePrice
 * needs, or into a message saying why it cannot. Stage weights, losses and costs come first, then
 * the ration numbers and the denominators are checked, and only then is the ration table read.
 * Stages are indexed 1 to 3 with slot 0 unused, and a stage without days keeps its slot with an
 * end weight of 0. A refusal returns at once, so a model is handed out only after the checks have
 * passed.
 */
#include "evaluation/feedlot_model.h"

#include "data/ration_table.h"
#include "data/scenario_table.h"

#include <string_view>

namespace korva {

namespace {

constexpr const char* StageNames[4] = {"", "background", "pasture", "finishing"};

// "1" .. "4" as a number; 0 for an empty text; -1 for anything else.
int RationNumber(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    // Exactly one character is accepted, so "12", "2.0" and " 2" all give -1.
    if (text.size() == 1 && text[0] >= '1' && text[0] <= '4') {
        return text[0] - '0';
    }
    return -1;
}

// Leaves the model empty, which is how a caller tells a refusal from a result.
ModelBuild Refuse(std::string problem) {
    ModelBuild build;
    build.problem = std::move(problem);
    return build;
}

} // namespace

ModelBuild BuildFeedlotModel(const RecordSet& scenarios, const RecordSet& rations) {
    auto number = [&](scenario::Field field) { return scenarios.field(field).asDouble(); };

    FeedlotModel m;
    m.canadianMode = scenarios.field(scenario::CanadianPrice).asString() == "2";
    m.scenario = scenarios.field(scenario::SNum).asInteger();
    m.inWeight = number(scenario::InWt);
    m.purchaseCost = m.inWeight * number(scenario::InPrice);
    m.interest = number(scenario::InterestRate) / 100.0;
    m.equity = number(scenario::Equity) / 100.0;

    FeedlotStage& bkg = m.stage[1];
    FeedlotStage& pasture = m.stage[2];
    FeedlotStage& finish = m.stage[3];
    bkg.days = number(scenario::DOFBkg);
    pasture.days = number(scenario::DOFPasture);
    finish.days = number(scenario::DOFFinish);
    bkg.loss = number(scenario::DLBkg) / 100.0;
    pasture.loss = number(scenario::DLPasture) / 100.0;
    finish.loss = number(scenario::DLFinish) / 100.0;
    // Weight gained per stage, indexed like m.stage so that the loop below can use one counter for
    // both.
    const double gain[4] = {0.0, number(scenario::ADGBkg) * bkg.days,
                            number(scenario::ADGPasture) * pasture.days,
                            number(scenario::ADGFinish) * finish.days};
    double weight = m.inWeight;
    // The weight runs on through the stages. From 500 lb, 100 days at 2 lb give 700; a pasture
    // stage of 0 days adds nothing and gets end weight 0; 200 days at 3 lb then end at 1300, not
    // 600.
    for (std::size_t s = 1; s <= 3; ++s) {
        FeedlotStage& st = m.stage[s];
        weight += gain[s];
        st.endWeight = st.days == 0.0 ? 0.0 : weight;
        st.survival = 1.0 - st.loss;
        st.chargedShare = 1.0 - 0.75 * st.loss;
    }
    m.saleWeight = weight;
    m.totalDays = bkg.days + pasture.days + finish.days;
    // The losses are added, not compounded: 2 %, 1 % and 1 % leave 0.96. Their sum can therefore
    // reach 100 % although each stage passes on its own, which is why this value gets a check of
    // its own below.
    m.survivalAll = 1.0 - (bkg.loss + pasture.loss + finish.loss);
    m.survivalLast2 = 1.0 - pasture.loss - finish.loss;

    bkg.dryMatterFed = number(scenario::ADGBkg) * number(scenario::DMBkg) * bkg.days;
    finish.dryMatterFed = number(scenario::ADGFinish) * number(scenario::DMFinish) * finish.days;
    // Bedding and medical do not scale with days, so without this test a skipped stage would still
    // be charged for them.
    if (bkg.days != 0.0) {
        bkg.otherCosts = number(scenario::BkgYardage) * bkg.days + number(scenario::BkgBedding) +
                         number(scenario::BkgMedical);
    }
    if (pasture.days != 0.0) {
        // Rent is divided by 30.5 before the days multiply it, so 61 days charge it twice.
        pasture.otherCosts = number(scenario::PastureRent) / 30.5 * pasture.days +
                             number(scenario::PastureFreight) + number(scenario::PastureMedical);
    }
    if (finish.days != 0.0) {
        finish.otherCosts = number(scenario::FinishYardage) * finish.days +
                            number(scenario::FinishBedding) + number(scenario::FinishMedical);
    }
    bkg.processing = number(scenario::BkgProcessing);
    finish.processing = number(scenario::FinishProcessing);

    // Ration numbers: an empty one falls back to ration A for either stage; anything but 1 .. 4
    // is refused when the stage is fed.
    const int bkgNumber = RationNumber(scenarios.field(scenario::BkgRat).asString());
    const int finishNumber = RationNumber(scenarios.field(scenario::FinishRat).asString());
    if (bkgNumber < 0 && bkg.days != 0.0) {
        return Refuse("Background ration must be 1 to 4.");
    }
    if (finishNumber < 0 && finish.days != 0.0) {
        return Refuse("Finishing ration must be 1 to 4.");
    }
    bkg.ration = bkgNumber > 0 ? bkgNumber : 1;
    // Finishing rations are the second four of the table: 2 becomes 6, while an empty text gives 1
    // and not 5. The result stays within 1 to 8, which the table lookup below relies on.
    finish.ration = finishNumber > 0 ? finishNumber + 4 : 1;

    // Inputs that would make a denominator of the model zero.
    for (std::size_t s = 1; s <= 3; ++s) {
        // Written as a negated comparison so that NaN is refused too. Stages without days are
        // tested as well, because the evaluation divides the costs of all three stages by their
        // survival.
        if (!(m.stage[s].survival > 0.0)) {
            return Refuse(std::string("Death loss of the ") + StageNames[s] +
                          " stage must be below 100 %.");
        }
    }
    // With no days at all, cost of gain and ROI are set to 0 by the evaluation, so the
    // denominators tested here do not matter.
    if (m.totalDays != 0.0) {
        if (!(m.survivalAll > 0.0)) {
            return Refuse("Death losses of the three stages must add up to less than 100 %.");
        }
        if (!(m.survivalLast2 > 0.0)) {
            return Refuse(
                "Death losses of the pasture and finishing stages must add up to less than 100 %.");
        }
        if (m.saleWeight - m.inWeight == 0.0) {
            return Refuse("Average daily gains must give some weight gain over the days on feed.");
        }
    }
    for (std::size_t s = 1; s <= 3; ++s) {
        if (m.stage[s].days != 0.0 && m.stage[s].endWeight == 0.0) {
            return Refuse(std::string("End weight of the ") + StageNames[s] +
                          " stage must not be 0.");
        }
    }

    // The Ration table: ingredient prices (Price1 is replaced by the sampled feed grain price)
    // and each fed stage's ration.
    for (int n = 2; n <= 8; ++n) {
        m.unitPrice[static_cast<std::size_t>(n)] =
            rations.field(IngredientPriceField(n)).asDouble() / PoundsPerTonne;
    }
    double dryMatterContent[9] = {};
    for (int n = 1; n <= 8; ++n) {
        dryMatterContent[n] = rations.field(IngredientDMField(n)).asDouble();
    }
    // Pasture has no ration, so only stages 1 and 3 are filled.
    for (std::size_t s : {std::size_t{1}, std::size_t{3}}) {
        FeedlotStage& st = m.stage[s];
        double dryMatter = 0.0;
        for (int n = 1; n <= 8; ++n) {
            const double share = rations.field(RationFieldIndex(st.ration - 1, n)).asDouble();
            st.percent[static_cast<std::size_t>(n)] = share;
            // Both factors are percentages: 80 % of an ingredient with 90 % dry matter and 20 % of
            // one with 50 % sum to 8200. The factor 100 in the evaluation's feed cost matches this
            // scale, so the two must change together.
            dryMatter += share * dryMatterContent[n];
        }
        st.dryMatter = dryMatter;
        // A stage without days may have an empty ration, since its dryMatterFed is 0 and the
        // evaluation then discards the quotient.
        if (st.days != 0.0 && st.dryMatter == 0.0) {
            return Refuse(
                std::string("The ration of the ") + StageNames[s] +
                " stage contains no dry matter: its percentages, or the dry matter of its "
                "ingredients, are all 0.");
        }
    }

    ModelBuild build;
    build.model = m;
    return build;
}

} // namespace korva
